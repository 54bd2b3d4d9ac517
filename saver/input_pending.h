// The world's input test on the saver window: whether mouse or keyboard input for it waits in
// the queue. Nothing is removed.
#pragma once

#include <win16.h>

BOOL IsInputPending(HWND window);

// The same as a SandInputTest; the context is the window handle.
BOOL IsInputPendingForContext(LPVOID context);
LPVOID InputContextOfWindow(HWND window);

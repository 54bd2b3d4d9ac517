// Starting and stopping the window system on a display (for the launcher and tests).
#pragma once

#include "platform/display/display.h"

namespace platform {

// Binds the window system of a fresh platform to `display`: sizes the screen from it and fills
// it with the desktop. `display` must outlive the window system (until StopWindowSystem or the
// platform's end).
void StartWindowSystem(Display* display);

// Destroys every window still there, releases the grab and shows the pointer.
void StopWindowSystem();

// True once the display asked the program to end (Terminate); the launcher then reports the
// forced end.
bool TerminateRequested();

// From now on `watcher` sees the screen as shown: the whole of it at once, then every Present,
// until the run's end begins (the display asks the program to end, or StopWindowSystem), so
// that it never sees the windows torn down. Null: no watcher.
void WatchScreen(ScreenWatcher* watcher);

// Presents what changed on the screen now (the window system also does it before each wait).
void PresentScreen();

// Takes the input the display has now into the queue. Retrievals do this themselves; looks
// that leave the queue as it is ask the display at most once per clock value, so a host (or a
// test) that hands the display input without the clock moving calls this.
void TakeDisplayInput();

} // namespace platform

// Resizing the help window by its sizing frame: which edge or corner lies under the pointer, and
// the loop that follows the pointer while the button is held. (The window manager has no frame
// sizing of its own yet; this is the help window's.)
#pragma once

#include <win16.h>

namespace platform::help {

// HTLEFT ... HTBOTTOMRIGHT when screen point (x, y) lies on the window's sizing frame (the
// corners reach a caption's height along each edge), else 0.
LRESULT SizingEdgeAt(HWND hwnd, int x, int y);

// Follows the pointer from screen point `from` until the button is let go, moving edge `hit`
// (an HT code from SizingEdgeAt); Escape puts the window back. The window keeps at least its
// minimum size.
void SizeByFrame(HWND hwnd, LRESULT hit, POINT from);

} // namespace platform::help

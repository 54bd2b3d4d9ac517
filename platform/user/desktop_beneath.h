// The desktop's own picture beneath the windows. The display keeps it for the whole run, so the
// window system reads it in place: to repaint the desktop where windows uncover it, and as the
// saved bits of a window shown over the bare desktop (the saver), which then copy nothing.
#pragma once

#include "platform/display/display.h"

namespace platform::user {

// The display's picture when it has the screen's size; no pixels otherwise.
FrameBuffer DesktopPicture();

// Whether the screen shows the desktop's picture, pixel for pixel, all over r (on the screen).
bool ScreenShowsDesktop(const DamageRect& r);

// Puts the pixels of `from` that start at (fromX, fromY) on the screen at `to` (on the screen)
// and marks them damaged, a band of rows at a time: no copy the size of `to` is made.
void PastePicture(const FrameBuffer& from, int fromX, int fromY, const DamageRect& to);

} // namespace platform::user

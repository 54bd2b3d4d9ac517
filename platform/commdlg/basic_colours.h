// The chooser's 48 basic colours: eight hue columns (red, orange, yellow, yellow-green, green,
// cyan, blue, magenta) in five rows from pale to deep, and a row of greys from black to white.
// The sixteen colours of a VGA screen are all among them, and so are the saver's default sand
// colours, so a chooser opened on any of those starts on its box.
#pragma once

#include <win16/types.h>

namespace platform {

constexpr int kBasicColourCount = 48;
extern const COLORREF kBasicColours[kBasicColourCount];

} // namespace platform

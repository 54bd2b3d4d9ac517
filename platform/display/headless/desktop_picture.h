// The headless display's own desktop picture.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A quiet desktop of the given size: a dusk-blue to sea-green vertical blend with a faint
// grid of dots, and a lighter square in the lower right, so that screenshots show clearly what
// a program drew over the desktop and what it left.
std::vector<uint32_t> MakeDesktopPicture(int width, int height);

} // namespace platform

/*
 * Builds the built-in desktop in one pass, row by row, then paints the square over the finished
 * blend.
 */
#include "platform/display/headless/desktop_picture.h"

#include <cstddef>

namespace platform {

std::vector<uint32_t> MakeDesktopPicture(int width, int height) {
    std::vector<uint32_t> pixels((size_t)width * (size_t)height);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the top row to 255 in the bottom one; a one-row picture takes 0, avoiding
        // division by zero.
        int t = height > 1 ? y * 255 / (height - 1) : 0;
        uint32_t r = (uint32_t)(40 - t * 24 / 255);
        uint32_t g = (uint32_t)(60 + t * 70 / 255);
        uint32_t b = (uint32_t)(110 - t * 20 / 255);
        for (int x = 0; x < width; ++x) {
            uint32_t c = (r << 16) | (g << 8) | b;
            // Adding 32 to each channel cannot carry: green, the largest, reaches 130 + 32.
            if (x % 16 == 8 && y % 16 == 8)
                c += 0x202020;
            pixels[(size_t)y * (size_t)width + (size_t)x] = c;
        }
    }
    // A lighter square, a tenth of the width, in the lower right.
    int side = width / 10;
    for (int y = height - 2 * side; y < height - side && y >= 0; ++y)
        for (int x = width - 2 * side; x < width - side && x >= 0; ++x)
            pixels[(size_t)y * (size_t)width + (size_t)x] = 0x00C8D8E0;
    return pixels;
}

} // namespace platform

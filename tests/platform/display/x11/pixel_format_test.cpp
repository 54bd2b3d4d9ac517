// Conversion between 0x00RRGGBB and the pixel values of visuals that are not 8-8-8.
// gtest before Xlib: Xlib's None and Bool macros would break gtest's names.
#include <gtest/gtest.h>

#include "platform/display/x11/x11_display_impl.h"

namespace {

TEST(PixelFormat, ConvertsToAndFromOtherChannelLayouts) {
    platform::PixelFormat rgb565;
    rgb565.redMask = 0xF800;
    rgb565.greenMask = 0x07E0;
    rgb565.blueMask = 0x001F;
    struct Case {
        uint32_t rgb;
        unsigned long pixel;
        uint32_t back;
    } cases[] = {
        {0xFF0000, 0xF800, 0xFF0000},
        {0x00FF00, 0x07E0, 0x00FF00},
        {0x0000FF, 0x001F, 0x0000FF},
        {0xFFFFFF, 0xFFFF, 0xFFFFFF},
        {0x000000, 0x0000, 0x000000},
        // Nearest level, not truncation: 128 of 255 is 16 of 31 and 32 of 63.
        {0x808080, (16ul << 11) | (32ul << 5) | 16ul, 0x848284},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rgb565.ToPixel(c.rgb), c.pixel) << std::hex << c.rgb;
        EXPECT_EQ(rgb565.FromPixel(c.pixel), c.back) << std::hex << c.pixel;
    }

    // Blue in the high bits, as some servers order it.
    platform::PixelFormat bgr;
    bgr.redMask = 0x0000FF;
    bgr.greenMask = 0x00FF00;
    bgr.blueMask = 0xFF0000;
    EXPECT_EQ(bgr.ToPixel(0x123456), 0x563412ul);
    EXPECT_EQ(bgr.FromPixel(0x563412), 0x123456u);
}

TEST(PixelFormat, DirectFormatDropsTheTopByteOnly) {
    platform::PixelFormat direct;
    direct.direct = true;
    EXPECT_EQ(direct.ToPixel(0xAB123456u), 0x123456ul);
    EXPECT_EQ(direct.FromPixel(0xFF654321ul), 0x654321u);
}

} // namespace

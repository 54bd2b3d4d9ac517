#include "sand/image_surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageSurfaceTest, BlackFieldTakesPlotsAndRestoresToBlack) {
    ImageSurface image(4, 3);
    for (SHORT y = 0; y < 3; ++y)
        for (SHORT x = 0; x < 4; ++x)
            EXPECT_EQ(image.Pixel(x, y), 0u);
    image.PlotPixel(3, 2, RGB(1, 2, 3));
    image.PlotPixel(0, 0, RGB(9, 9, 9));
    EXPECT_EQ(image.Pixels()[2 * 4 + 3], RGB(1, 2, 3));
    image.RestorePixel(3, 2);
    EXPECT_EQ(image.Pixel(3, 2), 0u);
    EXPECT_EQ(image.Pixel(0, 0), RGB(9, 9, 9));
    image.RestoreField();
    EXPECT_EQ(image.Pixel(0, 0), 0u);
}

TEST(ImageSurfaceTest, GivenBackgroundComesBackPixelByPixelAndWhole) {
    std::vector<COLORREF> desktop = {1, 2, 3, 4, 5, 6};
    ImageSurface image(3, 2, desktop.data());
    desktop[0] = 99; // the surface keeps its own copy
    EXPECT_EQ(std::vector<COLORREF>(image.Pixels(), image.Pixels() + 6),
              (std::vector<COLORREF>{1, 2, 3, 4, 5, 6}));
    image.PlotPixel(1, 1, 0xFF);
    image.PlotPixel(2, 0, 0xFF);
    image.RestorePixel(1, 1);
    EXPECT_EQ(image.Pixel(1, 1), 5u);
    EXPECT_EQ(image.Pixel(2, 0), 0xFFu);
    image.RestoreField();
    EXPECT_EQ(image.Pixel(2, 0), 3u);
}

TEST(ImageSurfaceTest, CoordinatesOutsideTheFieldHaveNoEffect) {
    std::vector<COLORREF> desktop(12, 7);
    ImageSurface image(4, 3, desktop.data());
    const SHORT outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-32768, 1}, {32767, 2}, {1, -5}};
    for (const auto& p : outside) {
        image.PlotPixel(p[0], p[1], 0xABCDEF);
        image.RestorePixel(p[0], p[1]);
        EXPECT_EQ(image.Pixel(p[0], p[1]), 0u);
    }
    EXPECT_EQ(std::vector<COLORREF>(image.Pixels(), image.Pixels() + 12), desktop);
}

TEST(ImageSurfaceTest, DescribesItsPixelsButTheNullSurfaceDoesNot) {
    ImageSurface image(5, 2);
    SandPixelBuffer buffer{};
    ASSERT_TRUE(image.GetPixelBuffer(&buffer));
    EXPECT_EQ(buffer.pixels, image.Pixels());
    EXPECT_EQ(buffer.background, nullptr);
    EXPECT_EQ(buffer.width, 5);
    EXPECT_EQ(buffer.height, 2);
    NullSurface none;
    EXPECT_FALSE(none.GetPixelBuffer(&buffer));
}

} // namespace

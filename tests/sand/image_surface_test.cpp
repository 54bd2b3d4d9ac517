/*
 * Checks that an ImageSurface keeps a background, takes single-pixel plots over it and gives the
 * background back pixel by pixel or whole. The tests plot through the surface's methods and
 * compare the result with plain row-by-row vectors, read back through Rows, Pixel or the buffer
 * from GetPixelBuffer. Faults and the sand world are global, so the fixture resets both around
 * each test. The failure cases also run a world on a surface that got no memory.
 */
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "sand/image_surface.h"
#include "sand/sand_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ImageSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    platform::Platform platform;
    // Runs before and after the test body, while the platform member still exists, so neither an
    // armed fault nor an allocated world reaches the next test.
    static void Fresh() {
        ResetSandWorld();
        platform::ResetFaults();
    }
};

std::vector<COLORREF> Rows(const ImageSurface& image) {
    std::vector<COLORREF> rows(image.Width() * image.Height());
    image.CopyRows(rows.data());
    return rows;
}

TEST_F(ImageSurfaceTest, BlackFieldTakesPlotsAndRestoresToBlack) {
    ImageSurface image(4, 3);
    ASSERT_TRUE(image.IsReady());
    EXPECT_EQ(Rows(image), std::vector<COLORREF>(12, 0));
    image.PlotPixel(3, 2, RGB(1, 2, 3));
    image.PlotPixel(0, 0, RGB(9, 9, 9));
    image.PlotPixel(1, 0, RGB(4, 4, 4));
    std::vector<COLORREF> expected(12, 0);
    // Row 2 of a field 4 wide, column 3: 2 * 4 + 3 = 11, the last of the 12 pixels.
    expected[2 * 4 + 3] = RGB(1, 2, 3);
    expected[0] = RGB(9, 9, 9);
    expected[1] = RGB(4, 4, 4);
    EXPECT_EQ(Rows(image), expected);
    EXPECT_EQ(image.Pixel(3, 2), RGB(1, 2, 3));
    image.RestorePixel(3, 2);
    EXPECT_EQ(image.Pixel(3, 2), 0u);
    EXPECT_EQ(image.Pixel(0, 0), RGB(9, 9, 9));
    image.RestoreField();
    EXPECT_EQ(Rows(image), std::vector<COLORREF>(12, 0));
}

TEST_F(ImageSurfaceTest, GivenBackgroundComesBackPixelByPixelAndWhole) {
    std::vector<COLORREF> desktop = {1, 2, 3, 4, 5, 6}; // 3 x 2, row by row
    ImageSurface image(3, 2, desktop.data());
    desktop[0] = 99; // the surface keeps its own copy
    EXPECT_EQ(Rows(image), (std::vector<COLORREF>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(image.Pixel(2, 0), 3u);
    EXPECT_EQ(image.Pixel(0, 1), 4u);
    image.PlotPixel(1, 1, 0xFF);
    image.PlotPixel(2, 0, 0xFF);
    image.RestorePixel(1, 1);
    EXPECT_EQ(image.Pixel(1, 1), 5u);
    EXPECT_EQ(image.Pixel(2, 0), 0xFFu);
    image.RestoreField();
    EXPECT_EQ(Rows(image), (std::vector<COLORREF>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ImageSurfaceTest, CoordinatesOutsideTheFieldHaveNoEffect) {
    std::vector<COLORREF> desktop(12, 7);
    ImageSurface image(4, 3, desktop.data());
    // Width and height themselves are already outside: in a row-by-row layout (4, 0) would land on
    // index 4, which is pixel (0, 1). The field is filled with 7, so a 0 from Pixel cannot be a
    // neighbour's value.
    const SHORT outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-32768, 1}, {32767, 2}, {1, -5}};
    for (const auto& p : outside) {
        image.PlotPixel(p[0], p[1], 0xABCDEF);
        image.RestorePixel(p[0], p[1]);
        EXPECT_EQ(image.Pixel(p[0], p[1]), 0u);
    }
    EXPECT_EQ(Rows(image), desktop);
}

TEST_F(ImageSurfaceTest, PixelBufferDescribesTheSamePixels) {
    std::vector<COLORREF> desktop = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ImageSurface image(5, 2, desktop.data());
    SandPixelBuffer b{};
    ASSERT_TRUE(image.GetPixelBuffer(&b));
    EXPECT_EQ(b.width, 5);
    EXPECT_EQ(b.height, 2);
    for (WORD y = 0; y < 2; ++y)
        for (WORD x = 0; x < 5; ++x) {
            // The index uses the strides the buffer reports, so the check holds for whichever way
            // the surface lays out its pixels.
            EXPECT_EQ(b.pixels[x * b.xStride + y * b.yStride], image.Pixel(x, y));
            EXPECT_EQ(b.background[x * b.xStride + y * b.yStride], desktop[y * 5 + x]);
        }
    ImageSurface black(2, 2);
    ASSERT_TRUE(black.GetPixelBuffer(&b));
    EXPECT_EQ(b.background, nullptr);
    NullSurface none;
    EXPECT_FALSE(none.GetPixelBuffer(&b));
}

TEST_F(ImageSurfaceTest, WithoutItsMemoryTheSurfaceIsEmptyAndHarmless) {
    struct Case {
        const char* name;
        WORD cx, cy;
        bool background;
        bool failAllocation;
    };
    // The last case arms no fault: 2048 * 2100 pixels of 4 bytes are 17,203,200 bytes, and that
    // request must fail by itself.
    const Case cases[] = {
        {"allocation fails", 64, 48, false, true},
        {"allocation fails, with a background", 64, 48, true, true},
        {"larger than a block can be", 2048, 2100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so each case has to clear the faults of the one
        // before.
        Fresh();
        if (c.failAllocation)
            platform::FailNthCall("GlobalAlloc", 1);
        std::vector<COLORREF> desktop(static_cast<size_t>(c.cx) * c.cy, 5);
        ImageSurface image =
            c.background ? ImageSurface(c.cx, c.cy, desktop.data()) : ImageSurface(c.cx, c.cy);
        EXPECT_FALSE(image.IsReady());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        SandPixelBuffer b{};
        EXPECT_FALSE(image.GetPixelBuffer(&b));
        image.PlotPixel(1, 1, 9);
        image.RestorePixel(1, 1);
        image.RestoreField();
        EXPECT_EQ(image.Pixel(1, 1), 0u);
        // The world can still tick on it.
        SaverSettings = SaverSettingsRecord{};
        SaverSettings.density[0] = 2;
        SaverSettings.speed[0] = 3;
        // The world gets the size asked for while the surface reports 0 x 0, so the ticks work
        // with coordinates the surface does not have.
        ASSERT_TRUE(AllocateSandWorld(SandWorldSetup{c.cx, c.cy, nullptr, nullptr}));
        PlaceInitialGrains();
        SandWorld.resetPending = TRUE;
        for (int k = 0; k < 50; ++k)
            AdvanceSandWorld(image, nullptr, nullptr);
        ResetSandWorld();
    }
}

TEST_F(ImageSurfaceTest, ReleasesItsBlock) {
    {
        ImageSurface image(100, 100);
        std::vector<COLORREF> desktop(100 * 100, 1);
        ImageSurface withBackground(100, 100, desktop.data());
        // Two surfaces make two blocks in all, with a background or without. The inner scope ends
        // before the second count so that both destructors have run.
        EXPECT_EQ(platform::LiveGlobalBlocks(), 2u);
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
}

} // namespace

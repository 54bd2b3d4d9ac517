/*
 * Draws on, restores and reads back an ImageSurface and compares each result with a plain vector
 * of colours laid out row by row. Pixels are changed in two ways, through the surface's own calls
 * and through a BufferWriter over the description GetPixelBuffer fills in, and both must show up
 * in Pixel and CopyRows. Other tests look at cell tags, failed allocations and the count of live
 * global blocks. The sand world and the planned faults are global, so the fixture clears both
 * around each test.
 */
#include "harness/image_surface.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "sand/pixel_writers.h"
#include "sand/sand_world.h"
#include "tests/sand/sand_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ImageSurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    // Built before SetUp and destroyed after TearDown, so both Fresh calls run while it exists.
    // Name lookup before :: passes over objects, so platform::ResetFaults below still means the
    // namespace.
    platform::Platform platform;
    static void Fresh() {
        ResetSandWorld();
        platform::ResetFaults();
    }
};

// The vector is sized from the surface, not from the size asked for, so CopyRows has exactly
// Width() * Height() entries to fill.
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
    // Rows are 4 wide, so (3, 2) lands at 2 * 4 + 3 = 11, the last entry.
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
    // With rows of 3, (2, 0) is entry 2 and (0, 1) is entry 3; swapped axes or a wrong row length
    // would give other values.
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
    // The first four lie one step past each edge. (4, 0) matters most: as a bare index, 0 * 4 + 4
    // would hit (0, 1), so x needs a check of its own. The others reach the ends of the SHORT
    // range.
    const SHORT outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-32768, 1}, {32767, 2}, {1, -5}};
    for (const auto& p : outside) {
        image.PlotPixel(p[0], p[1], 0xABCDEF);
        image.RestorePixel(p[0], p[1]);
        // The field is filled with 7, so a 0 here cannot have been read from one of its pixels.
        EXPECT_EQ(image.Pixel(p[0], p[1]), 0u);
    }
    EXPECT_EQ(Rows(image), desktop);
}

TEST_F(ImageSurfaceTest, PixelBufferDescribesTheSamePixels) {
    const std::vector<COLORREF> desktop = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; // 5 x 2
    ImageSurface overDesktop(5, 2, desktop.data());
    ImageSurface black(5, 2);
    struct Case {
        const char* name;
        ImageSurface& image;
        std::vector<COLORREF> background;
    };
    // Each case holds a reference, so the const cases still draw on the two surfaces above.
    const Case cases[] = {{"over a desktop", overDesktop, desktop},
                          {"black", black, std::vector<COLORREF>(10, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.image.PlotPixel(3, 1, RGB(7, 7, 7));
        SandPixelBuffer b{};
        ASSERT_TRUE(c.image.GetPixelBuffer(&b));
        EXPECT_EQ(b.width, 5);
        EXPECT_EQ(b.height, 2);
        for (WORD y = 0; y < 2; ++y)
            for (WORD x = 0; x < 5; ++x) {
                // The cell is found only through the strides, so the test does not depend on how
                // the cells are ordered in memory.
                const SandCell& cell = b.cells[x * b.xStride + y * b.yStride];
                EXPECT_EQ(BackgroundOf(cell), c.background[y * 5 + x]);
                // The right side is false at (3, 1) alone: just the plotted cell may have lost the
                // background tag.
                EXPECT_EQ(cell.tag == BackgroundTag, x != 3 || y != 1);
            }
        // What the world writes through the description is what the surface shows.
        BufferWriter writer(b);
        writer.Plot(0, 1, RGB(8, 8, 8));
        // Undoes through the writer what the surface itself plotted; (3, 1) is entry 1 * 5 + 3 = 8
        // of the background.
        writer.Restore(3, 1);
        EXPECT_EQ(c.image.Pixel(0, 1), RGB(8, 8, 8));
        EXPECT_EQ(c.image.Pixel(3, 1), c.background[8]);
    }
    NullSurface none;
    SandPixelBuffer b{};
    EXPECT_FALSE(none.GetPixelBuffer(&b));
}

BYTE TagAt(ImageSurface& image, WORD x, WORD y) {
    SandPixelBuffer b{};
    EXPECT_TRUE(image.GetPixelBuffer(&b));
    return b.cells[x * b.xStride + y * b.yStride].tag;
}

TEST_F(ImageSurfaceTest, ColoursBeyondTheTagsAreKeptExactly) {
    const WORD cx = 40, cy = 10; // a pixel for each of 400 colours
    std::vector<COLORREF> desktop(cx * cy);
    for (size_t k = 0; k < desktop.size(); ++k)
        desktop[k] = static_cast<COLORREF>(k * 40503u) & 0xFFFFFF;
    ImageSurface image(cx, cy, desktop.data());
    // Black and white, the background's own colours, and colours a bit apart.
    auto colourOf = [&](int k) -> COLORREF {
        if (k == 0)
            return 0;
        if (k == 1)
            return 0xFFFFFF;
        // Up to k = 99 this is the background of the next pixel, so no pixel is plotted in its own
        // background colour. From 100 on, k is shifted by 0, 8 or 16 bits: 100 gives 100 << 8, 399
        // stays 399, and 257 << 16 needs more than 24 bits yet must read back whole.
        return k < 100 ? desktop[k + 1] : static_cast<COLORREF>(k) << (k % 3 * 8);
    };
    std::vector<COLORREF> expected(cx * cy);
    for (int k = 0; k < cx * cy; ++k) {
        expected[k] = colourOf(k);
        image.PlotPixel(static_cast<SHORT>(k % cx), static_cast<SHORT>(k / cx), expected[k]);
    }
    EXPECT_EQ(Rows(image), expected);
    EXPECT_NE(TagAt(image, 0, 0), OverflowTag);
    EXPECT_EQ(TagAt(image, cx - 1, cy - 1), OverflowTag); // the 400th colour
    // A colour that has a tag keeps it once the tags are all taken; one past them stays exact
    // wherever it goes, and every pixel still restores to its background.
    image.PlotPixel(cx - 1, cy - 1, colourOf(5));
    // Colour 399 had its only pixel at the last cell, which has just been overwritten; it must
    // come out exact when plotted again elsewhere.
    image.PlotPixel(2, 0, colourOf(399));
    image.PlotPixel(3, 0, RGB(1, 254, 77));
    // (5, 0) still shows colour 5 from the first pass, so equal tags mean the old tag was used
    // again.
    EXPECT_EQ(TagAt(image, cx - 1, cy - 1), TagAt(image, 5, 0));
    expected[(cy - 1) * cx + cx - 1] = colourOf(5);
    expected[2] = colourOf(399);
    expected[3] = RGB(1, 254, 77);
    EXPECT_EQ(Rows(image), expected);
    // Only even rows are restored, so the odd rows show whether plotted colours survive restores
    // around them.
    for (WORD y = 0; y < cy; y += 2)
        for (WORD x = 0; x < cx; ++x) {
            image.RestorePixel(x, y);
            expected[y * cx + x] = desktop[y * cx + x];
        }
    EXPECT_EQ(Rows(image), expected);
    // (3, 1) was plotted as k = 1 * 40 + 3 = 43 and lies in a row left alone.
    EXPECT_EQ(image.Pixel(3, 1), colourOf(cx + 3));
    // Once the field is restored no cell keeps a tag, so new colours get tags again.
    image.RestoreField();
    EXPECT_EQ(Rows(image), desktop);
    image.PlotPixel(4, 4, RGB(3, 2, 1));
    EXPECT_NE(TagAt(image, 4, 4), OverflowTag);
    EXPECT_EQ(image.Pixel(4, 4), RGB(3, 2, 1));
}

// Random plots from a few sand colours and many others, restores and whole-field restores,
// through both ways of drawing, against a plain image kept beside the surface.
TEST_F(ImageSurfaceTest, AnyMixOfDrawsReadsBackExactly) {
    const WORD cx = 37, cy = 23;
    std::vector<COLORREF> desktop(cx * cy);
    for (size_t k = 0; k < desktop.size(); ++k)
        desktop[k] = static_cast<COLORREF>(k * 2654435761u) & 0xFFFFFF;
    ImageSurface image(cx, cy, desktop.data());
    std::vector<COLORREF> model = desktop;
    DWORD state = 12345;
    auto next = [&state](DWORD n) {
        // The fixed seed makes a failing step repeat on each run. The low 8 bits are dropped
        // because they repeat after short periods in such a generator.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    bool overflowSeen = false;
    for (int step = 0; step < 40000; ++step) {
        const WORD x = static_cast<WORD>(next(cx)), y = static_cast<WORD>(next(cy));
        const DWORD what = next(10000);
        SandPixelBuffer b{};
        ASSERT_TRUE(image.GetPixelBuffer(&b));
        BufferWriter writer(b);
        // About 3 steps in 10000 restore the whole field, some 12 in the run, which leaves long
        // stretches for colours to pile up.
        if (what < 3) {
            image.RestoreField();
            model = desktop;
            continue;
        }
        if (what < 4000) {
            // Odd steps go through the surface and even ones through the writer, here and for
            // plots, so both work on cells the other has left.
            step % 2 ? image.RestorePixel(x, y) : writer.Restore(x, y);
            model[y * cx + x] = desktop[y * cx + x];
        } else {
            const COLORREF colour = what < 7000 ? SandColour(static_cast<int>(what % 4))
                                                : static_cast<COLORREF>(next(0x1000000));
            step % 2 ? image.PlotPixel(x, y, colour) : writer.Plot(x, y, colour);
            model[y * cx + x] = colour;
        }
        ASSERT_EQ(image.Pixel(x, y), model[y * cx + x]) << "step " << step;
        overflowSeen = overflowSeen || TagAt(image, x, y) == OverflowTag;
        // The check above sees only the pixel just drawn; this one also catches a draw that
        // changed another pixel.
        if (step % 997 == 0) {
            ASSERT_EQ(Rows(image), model) << "step " << step;
        }
    }
    EXPECT_EQ(Rows(image), model);
    EXPECT_TRUE(overflowSeen); // the mix went past the tags
}

TEST_F(ImageSurfaceTest, WithoutItsMemoryTheSurfaceIsEmptyAndHarmless) {
    struct Case {
        const char* name;
        WORD cx, cy;
        bool background;
        bool failAllocation;
    };
    const Case cases[] = {
        {"allocation fails", 64, 48, false, true},
        {"allocation fails, with a background", 64, 48, true, true},
        {"larger than a block can be", 2048, 2100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Must follow Fresh, which would clear the planned fault, and precede the surface, whose
        // allocation is to be the first call. Only that call fails, so the world below can still
        // be allocated.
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
        // The world gets the size asked for while the surface is 0 x 0, so whatever the ticks draw
        // falls outside the surface.
        ASSERT_TRUE(AllocateSandWorld(SandWorldSetup{c.cx, c.cy, nullptr, nullptr}));
        PlaceInitialGrains();
        SandWorld.resetPending = TRUE;
        for (int k = 0; k < 50; ++k)
            AdvanceSandWorld(image, nullptr, nullptr);
        ResetSandWorld();
    }
}

TEST_F(ImageSurfaceTest, AFullHdFieldWithABackgroundFitsInOneBlock) {
    std::vector<COLORREF> desktop(1920 * 1080, RGB(1, 2, 3));
    ImageSurface image(1920, 1080, desktop.data());
    ASSERT_TRUE(image.IsReady());
    image.PlotPixel(1919, 1079, RGB(9, 8, 7));
    EXPECT_EQ(image.Pixel(1919, 1079), RGB(9, 8, 7));
    EXPECT_EQ(image.Pixel(1919, 1078), RGB(1, 2, 3));
    // One block in all, so the background has no second block of its own.
    EXPECT_EQ(platform::LiveGlobalBlocks(), 1u);
}

TEST_F(ImageSurfaceTest, ReleasesItsBlock) {
    {
        ImageSurface image(100, 100);
        std::vector<COLORREF> desktop(100 * 100, 1);
        ImageSurface withBackground(100, 100, desktop.data());
        // Counted while both surfaces are alive: one block each, with or without a background. The
        // inner scope then destroys them before the final count.
        EXPECT_EQ(platform::LiveGlobalBlocks(), 2u);
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
}

} // namespace

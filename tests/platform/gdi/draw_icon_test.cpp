// DrawIcon: the icon's picture through its mask, at the DC's origin, inside its clip.
#include "tests/platform/gdi/text_fixture.h"

#include "platform/kernel/resources.h"
#include "win16/resources.h"

namespace platform {
namespace {

// Each test draws an icon with DrawIcon, then compares pixels with the IconImage that Best picked
// for the device, or checks the bounds of what changed. Expected holds the drawing rule that the
// pixel tests share. Where a test needs another origin or clip, it deletes the fixture's dc and
// puts a new one in its place, so later helpers and calls work on that one.
class DrawIconTest : public TextTest {
  protected:
    // What the screen should show at icon pixel i over `under`.
    static uint32_t Expected(const IconImage& image, size_t i, uint32_t under) {
        // A masked pixel of colour 0 leaves `under` as it was, since x ^ 0 = x, while 0xFFFFFF
        // over white gives 0, an inverted pixel.
        return image.mask[i] ? under ^ image.colors[i] : image.colors[i];
    }
};

TEST_F(DrawIconTest, DrawsThePictureThroughItsMask) {
    for (LPCSTR id : {IDI_HAND, IDI_EXCLAMATION}) {
        // Expected is given kPaper as the background for every pixel, so the second icon needs a
        // blank screen and not the first icon's picture.
        SetUp();
        HICON icon = LoadIcon(0, id);
        ASSERT_NE(icon, 0);
        const IconImage* image = IconFromHandle(icon)->Best(32);
        ASSERT_NE(image, nullptr);
        DeleteScreenDC(dc);
        dc = CreateScreenDC(100, 20, {{0, 0, kWidth, kHeight}});
        ASSERT_TRUE(DrawIcon(dc, 10, 5, icon)); // (110, 25) on the screen
        int shown = 0, through = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                size_t i = (size_t)y * image->width + x;
                ASSERT_EQ(At(110 + x, 25 + y), Expected(*image, i, kPaper)) << x << "," << y;
                (image->mask[i] ? through : shown)++;
            }
        EXPECT_GT(shown, 100);
        EXPECT_GT(through, 100); // both parts of the mask were exercised
        // The loop above looks only inside the icon's square; the bounds catch stray pixels
        // outside it.
        DamageRect drawn = BoundsNot(kPaper);
        EXPECT_GE(drawn.left, 110);
        EXPECT_GE(drawn.top, 25);
        EXPECT_LE(drawn.right, 110 + image->width);
        EXPECT_LE(drawn.bottom, 25 + image->height);
    }
}

TEST_F(DrawIconTest, StaysInTheClip) {
    HICON icon = LoadIcon(0, IDI_HAND);
    DeleteScreenDC(dc);
    dc = CreateScreenDC(0, 0, {{0, 0, 16, 16}});
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    DamageRect drawn = BoundsNot(kPaper);
    // Empty bounds have right at 0 and would pass the upper limits, so this proves that something
    // was drawn.
    EXPECT_GT(drawn.right, 0);
    EXPECT_LE(drawn.right, 16);
    EXPECT_LE(drawn.bottom, 16);
}

TEST_F(DrawIconTest, AMonochromeBitmapGetsTheMonochromeImage) {
    HICON icon = LoadIcon(0, IDI_HAND);
    const IconImage* image = IconFromHandle(icon)->Best(1);
    ASSERT_EQ(image->bitCount, 1);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(memory, 32, 32);
    SelectObject(memory, mono);
    PatBlt(memory, 0, 0, 32, 32, WHITENESS);
    ASSERT_TRUE(DrawIcon(memory, 0, 0, icon));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // WHITENESS made the background 0xFFFFFF, and the index takes the image to be 32
            // pixels wide, like the bitmap.
            uint32_t want = Expected(*image, (size_t)y * 32 + x, 0xFFFFFF);
            ASSERT_EQ(GetPixel(memory, (int16_t)x, (int16_t)y), PixelToColorRef(want))
                << x << "," << y;
        }
    DeleteDC(memory);
}

TEST_F(DrawIconTest, RefusesWhatIsNoIcon) {
    EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, (HICON)0x1234));
    EXPECT_FALSE(DrawIcon(0, 0, 0, LoadIcon(0, IDI_HAND)));
    EXPECT_EQ(BoundsNot(kPaper).right, 0);
}

} // namespace
} // namespace platform

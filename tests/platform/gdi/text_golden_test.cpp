// The look of text, compared pixel for pixel with a checked-in picture: a dialog's labels in the
// 8-point dialog font, the bold system font and the fixed-pitch font, black on the dialog grey.
//
// After a deliberate change of the look, regenerate the picture with
//   ORV_REGENERATE_GOLDENS=1 build/tests/platform/gdi/gdi_tests --gtest_filter='TextGolden*'
// and look at it before committing it.
#include "platform/display/headless/png_files.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Draws one sample of labels in several fonts and styles and compares the screen with a stored
// PNG, counting the pixels that differ. These two sizes serve the screen, the sample and the
// comparison alike, so changing either requires a new picture. When regeneration is asked for, the
// picture is written first and then goes through the same comparison.
constexpr int kWidth = 360;
constexpr int kHeight = 148;

std::string GoldenPath(const char* name) {
    return std::string(ORV_GOLDEN_DIR) + "/" + name;
}

// The length -1 makes DrawText stop at the terminating zero. No format used here turns prefixes
// off, so & underlines the next character and && draws a single ampersand.
void Label(HDC dc, int y, const char* text, UINT format = DT_LEFT) {
    RECT r{8, (int16_t)y, kWidth - 8, (int16_t)(y + 20)};
    DrawText(dc, text, -1, &r, format);
}

void DrawSample(HDC dc) {
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &all, grey);
    // The brush was only passed to FillRect and never selected, so it can be deleted at once.
    DeleteObject(grey);
    SetBkMode(dc, TRANSPARENT);
    HFONT dialog = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                              VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // The font that was selected before is kept, so that it can be put back before the fonts made
    // here are deleted.
    HGDIOBJ old = SelectObject(dc, dialog);
    Label(dc, 6, "&Density:  Speed:  Colo&r...  Narrow Sources  Set &Password...");
    Label(dc, 22, "The quick brown fox jumps over the lazy dog. 0123456789 && more");
    // These bytes are in the Windows ANSI code page. Those from 0x80 to 0x9F, here the euro sign,
    // the curly quotes and the dash, are where it differs from Latin-1.
    Label(dc, 38, "\xC0 bient\xF4t: na\xEFve caf\xE9, \x80 5, \x93quoted\x94 \x96 fin");
    HFONT bold = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    SelectObject(dc, bold);
    Label(dc, 54, "Bold dialog text: OK  Cancel  Help");
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    Label(dc, 72, "System font: Orv Grainfall Setup");
    SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    Label(dc, 94, "Fixed pitch: 0123456789 abcdefghij");
    SelectObject(dc, dialog);
    SetTextColor(dc, RGB(128, 128, 128));
    Label(dc, 112, "Disabled-looking grey text, centred", DT_CENTER);
    SetTextColor(dc, RGB(0, 0, 0));
    // The two ones after the weight ask for italic and underline; in the next font the single one
    // asks for strikeout.
    HFONT italic = CreateFont(-11, 0, 0, 0, FW_NORMAL, 1, 1, 0, ANSI_CHARSET, 0, 0, 0,
                              VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    HFONT struck = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 1, ANSI_CHARSET, 0, 0, 0,
                              VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    SelectObject(dc, italic);
    // TextOut takes an explicit length, which must be changed along with the text: 21 characters
    // here and 10 below.
    TextOut(dc, 8, 130, "Italic and underlined", 21);
    SelectObject(dc, struck);
    TextOut(dc, 180, 130, "Struck out", 10);
    // A font must not be deleted while it is selected, so this comes before the deletions.
    SelectObject(dc, old);
    DeleteObject(dialog);
    DeleteObject(bold);
    DeleteObject(italic);
    DeleteObject(struck);
}

TEST(TextGolden, DialogFontSample) {
    Platform platform;
    InitScreen(kWidth, kHeight);
    HDC dc = CreateScreenDC(0, 0, {{0, 0, kWidth, kHeight}});
    DrawSample(dc);
    const FrameBuffer& frame = ScreenFrame();
    std::string path = GoldenPath("dialog_font_sample.png");
    std::string error;
    const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
    // Only the exact value 1 rewrites the picture; any other value just compares.
    if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
        ASSERT_TRUE(WritePng(path, frame.pixels, kWidth, kHeight, frame.stride, &error)) << error;
    }
    Picture golden;
    ASSERT_TRUE(ReadPng(path, &golden, &error)) << error;
    ASSERT_EQ(golden.width, kWidth);
    ASSERT_EQ(golden.height, kHeight);
    // Counting instead of stopping at the first mismatch tells a small shift from a wholly
    // different look. The picture's rows are kWidth pixels apart, the screen's rows one stride
    // apart.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            differing +=
                golden.pixels[(size_t)y * kWidth + x] != frame.pixels[y * frame.stride + x];
    EXPECT_EQ(differing, 0) << "pixels differ from " << path;
    DeleteScreenDC(dc);
}

} // namespace
} // namespace platform

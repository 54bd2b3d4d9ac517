// STATIC: labels (alignment, wrap, mnemonics, grey when disabled), icons and rectangles.
#include "tests/platform/user/controls/controls_fixture.h"

#include "platform/kernel/resources.h"

#include <cstring>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Icon files are little-endian, so the low byte goes first: 0x1234 is stored as 34 12. Bits above
// the lowest 16 are dropped by the casts.
void Put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A 32 x 32 icon file of one opaque colour (24 bits a pixel, an all-clear AND mask).
std::vector<uint8_t> SolidIcon(uint8_t r, uint8_t g, uint8_t b) {
    // The pixels take 32 * 32 * 3 = 3072 bytes. The mask has one bit a pixel, so 4 bytes a row and
    // 128 in all. With the 40-byte header the image is 3240 bytes. A pixel row is 96 bytes,
    // already a multiple of 4, so no row needs padding.
    const unsigned xorBytes = 32 * 32 * 3, andBytes = 32 * 4, size = 40 + xorBytes + andBytes;
    std::vector<uint8_t> f;
    Put16(f, 0), Put16(f, 1), Put16(f, 1); // the directory: one icon
    f.push_back(32), f.push_back(32), f.push_back(0), f.push_back(0);
    // The image starts at offset 22, right after the 6-byte directory header and this single
    // 16-byte entry. A second entry would move it.
    Put16(f, 1), Put16(f, 24), Put32(f, size), Put32(f, 22); // its entry
    // The height is given as 64 because an icon's bitmap header counts the colour rows and the
    // mask rows together.
    Put32(f, 40), Put32(f, 32), Put32(f, 64), Put16(f, 1), Put16(f, 24);
    // The fields above fill 16 bytes of the header; these six zeros add 24 and complete the 40 it
    // declares.
    for (int i = 0; i < 6; ++i)
        Put32(f, 0);
    // Bitmap pixels are stored blue, green, red, the reverse of the parameters.
    for (unsigned i = 0; i < 32 * 32; ++i)
        f.push_back(b), f.push_back(g), f.push_back(r);
    // A clear mask bit means the pixel is drawn, so the whole square is opaque.
    f.insert(f.end(), andBytes, 0);
    return f;
}

class StaticTest : public ControlsTest {
  protected:
    // The base set-up has to run first, because binding needs its session. The bound tables hold
    // raw pointers into this object, so the two byte vectors must not be resized while they are
    // bound.
    void SetUp() override {
        ControlsTest::SetUp();
        red = SolidIcon(255, 0, 0);
        blue = SolidIcon(0, 0, 255);
        // The stored name is in capitals while the tests ask for "RedIcon", so the lookup has to
        // ignore case.
        icons[0] = {{0, "REDICON"}, red.data(), (uint32_t)red.size()};
        // This one has no name and can be reached only by its number, as "#7" or
        // MAKEINTRESOURCE(7).
        icons[1] = {{7, nullptr}, blue.data(), (uint32_t)blue.size()};
        resources.icons = icons;
        resources.iconCount = 2;
        platform::BindModuleResources(session->Instance(), &resources);
    }
    void TearDown() override {
        // Unbinding comes before the base tear-down, while the session still exists, and before
        // the icon bytes are freed with the fixture.
        platform::BindModuleResources(session->Instance(), nullptr);
        ControlsTest::TearDown();
    }
    std::vector<uint8_t> red, blue;
    platform::IconResourceData icons[2]{};
    platform::ModuleResources resources{};
};

TEST_F(StaticTest, AnIconControlShowsTheIconItsTextNamesAtTheIconsSize) {
    struct Case {
        const char* text;
        // Zero can stand for "no icon" because neither test icon is black.
        uint32_t colour; // 0: no icon
    } cases[] = {{"RedIcon", 0xFF0000}, {"#7", 0x0000FF}, {"", 0}, {"NoSuchIcon", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The control is made 16 x 16, smaller than the icons, so a client size of 32 shows that
        // it grew to fit.
        HWND h = Control("STATIC", c.text, SS_ICON, 10, 10, 16, 16);
        ASSERT_NE(h, 0);
        HICON icon = (HICON)SendMessage(h, STM_GETICON, 0, 0);
        RECT rc;
        GetClientRect(h, &rc);
        if (c.colour) {
            EXPECT_NE(icon, 0);
            EXPECT_EQ(rc.right, 32);
            EXPECT_EQ(rc.bottom, 32);
            EXPECT_EQ(CountColour(h, c.colour), 32 * 32);
        } else {
            EXPECT_EQ(icon, 0);
            EXPECT_EQ(rc.right, 16) << "without an icon it keeps its size";
        }
        DestroyWindow(h);
    }
}

TEST_F(StaticTest, SetIconReturnsThePreviousIconAndShowsTheNewOne) {
    HWND h = Control("STATIC", "RedIcon", SS_ICON, 10, 10, 16, 16);
    HICON red = (HICON)SendMessage(h, STM_GETICON, 0, 0);
    HICON blue = LoadIcon(session->Instance(), MAKEINTRESOURCE(7));
    ASSERT_NE(blue, 0);
    EXPECT_EQ((HICON)SendMessage(h, STM_SETICON, blue, 0), red);
    EXPECT_EQ((HICON)SendMessage(h, STM_GETICON, 0, 0), blue);
    Drain();
    EXPECT_EQ(CountColour(h, 0x0000FF), 32 * 32);
    // Zero takes the icon away and hands back the blue one. The control keeps its 32 x 32 size,
    // which is why 1024 white pixels are expected below.
    EXPECT_EQ(SendMessage(h, STM_SETICON, 0, 0), blue);
    Drain();
    EXPECT_EQ(CountColour(h, kWhite), 32 * 32) << "no icon: only the background";
    HWND label = Control("STATIC", "text", SS_LEFT, 10, 50, 40, 16);
    EXPECT_EQ(SendMessage(label, STM_SETICON, blue, 0), 0) << "only icon controls take icons";
    EXPECT_EQ(SendMessage(label, STM_GETICON, 0, 0), 0);
}

TEST_F(StaticTest, TextIsAlignedAsTheStyleSays) {
    struct Case {
        DWORD style;
        int side; // -1 left, 0 centred, 1 right
    } cases[] = {
        {SS_LEFT, -1}, {SS_CENTER, 0}, {SS_RIGHT, 1}, {SS_LEFTNOWORDWRAP, -1}, {SS_SIMPLE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND h = Control("STATIC", "Speed", c.style, 10, 10, 120, 16);
        RECT ink = Ink(h, kWhite);
        // Without this check a control that drew nothing could pass the left-aligned cases with an
        // empty rectangle.
        ASSERT_GT(ink.right, ink.left);
        // Both gaps are measured inside the 120-pixel width: ink from 45 to 75 leaves 45 on each
        // side.
        int leftGap = ink.left, rightGap = 120 - ink.right;
        if (c.side < 0) {
            EXPECT_LE(leftGap, 1);
        } else if (c.side > 0) {
            EXPECT_LE(rightGap, 1);
        } else {
            // An odd remainder cannot be split evenly. Text 33 wide leaves 87, hence gaps of 43
            // and 44, and the letters' own side spacing may add a little more.
            EXPECT_LE(std::abs(leftGap - rightGap), 2);
        }
        DestroyWindow(h);
    }
}

TEST_F(StaticTest, LongTextWrapsUnlessTheStyleSaysNot) {
    const char* text = "The screen saver you are using is password-protected.";
    HWND wraps = Control("STATIC", text, SS_LEFT, 10, 10, 100, 80, 1);
    HWND single = Control("STATIC", text, SS_LEFTNOWORDWRAP, 10, 100, 100, 80, 2);
    HWND line = Control("STATIC", "Spy", SS_LEFT, 120, 10, 100, 80, 3); // one line, descenders too
    // The depth of one line is measured rather than assumed. If it were 12, the wrapped text would
    // have to reach below 24 and the unwrapped one stop at 13 or above.
    int oneLine = Ink(line, kWhite).bottom;
    EXPECT_GT(Ink(wraps, kWhite).bottom, 2 * oneLine);
    EXPECT_LE(Ink(single, kWhite).bottom, oneLine + 1);
}

TEST_F(StaticTest, AmpersandsAreMnemonicsUnlessNoPrefix) {
    HWND doubled = Control("STATIC", "Black && White", SS_LEFT, 10, 10, 150, 16, 1);
    HWND literal = Control("STATIC", "Black & White", SS_LEFT | SS_NOPREFIX, 10, 30, 150, 16, 2);
    HWND mnemonic = Control("STATIC", "&Name", SS_LEFT, 10, 50, 150, 16, 3);
    HWND plain = Control("STATIC", "Name", SS_LEFT, 10, 70, 150, 16, 4);
    // A doubled ampersand must draw exactly like a single one under SS_NOPREFIX. ASSERT stops at
    // the first differing pixel instead of reporting up to 2400 of them.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(At(doubled, x, y), At(literal, x, y)) << x << "," << y;
    // The mnemonic adds an underline below the letters and nothing else.
    RECT letters = Ink(plain, kWhite), underlined = Ink(mnemonic, kWhite);
    // An equal left edge shows that the ampersand itself takes up no room.
    EXPECT_EQ(underlined.left, letters.left);
    EXPECT_GT(underlined.bottom, letters.bottom);
    // Only the rows down to the bottom of the letters are compared, since the underline lies below
    // them.
    for (int y = 0; y < letters.bottom; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(At(mnemonic, x, y), At(plain, x, y)) << x << "," << y;
}

TEST_F(StaticTest, DisabledTextIsGreyAndSetTextRedraws) {
    HWND h = Control("STATIC", "Speed", SS_LEFT, 10, 10, 80, 16);
    uint32_t grey = 0xC0C0C0; // the grey text of the default scheme
    EXPECT_GT(CountColour(h, kBlack), 0);
    EXPECT_EQ(CountColour(h, grey), 0);
    EnableWindow(h, FALSE);
    Drain();
    EXPECT_EQ(CountColour(h, kBlack), 0);
    EXPECT_GT(CountColour(h, grey), 0);
    EnableWindow(h, TRUE);
    // Nothing here invalidates the window by hand, so the old letters vanish only if setting the
    // text causes a repaint.
    SetWindowText(h, "");
    Drain();
    EXPECT_EQ(CountColour(h, kWhite), 80 * 16);
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(StaticTest, RectanglesAndFrames) {
    // A frame leaves its inside alone: what was there (here the parent's yellow) shows.
    constexpr uint32_t kYellow = 0xFFFF00, kDesktop = 0xC0C0C0; // the default desktop colour
    struct Case {
        DWORD style;
        uint32_t edge, inside;
    } cases[] = {
        {SS_BLACKRECT, kBlack, kBlack},    {SS_WHITERECT, kWhite, kWhite},
        {SS_GRAYRECT, kDesktop, kDesktop}, {SS_BLACKFRAME, kBlack, kYellow},
        {SS_WHITEFRAME, kWhite, kYellow},  {SS_GRAYFRAME, kDesktop, kYellow},
    };
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    RECT all{0, 0, 400, 300};
    HDC dc = GetDC(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The parent is painted yellow again for each case, or the inside of a frame could show
        // what the previous control left there.
        FillRect(dc, &all, yellow);
        HWND h = Control("STATIC", "", c.style, 10, 10, 40, 30);
        EXPECT_EQ(At(h, 0, 0), c.edge);
        // In a 40 x 30 control (39, 29) is the last pixel, so this and the check above cover
        // opposite corners of the edge.
        EXPECT_EQ(At(h, 39, 29), c.edge);
        EXPECT_EQ(At(h, 20, 15), c.inside);
        DestroyWindow(h);
    }
    ReleaseDC(parent, dc);
    DeleteObject(yellow);
}

} // namespace

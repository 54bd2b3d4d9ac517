// DrawText: line breaks, word wrap, prefixes, tabs, alignment, clipping and DT_CALCRECT.
#include "tests/platform/gdi/text_fixture.h"

#include <string>

namespace platform {
namespace {

constexpr uint32_t kInk = 0x00000000;

// What DT_CALCRECT makes of a text in a rectangle wide enough for "backdrop" and for
// "Erase the" but not for "Erase the backdrop" nor "backdrop first": the lines it should
// break the text into, separated by "|", give the expected height and width.
struct CalcCase {
    const char* name;
    const char* text;
    UINT format;
    const char* lines;
};

const CalcCase kCalc[] = {
    {"OneLine", "Narrow Sources", DT_LEFT, "Narrow Sources"},
    {"LineFeeds", "Density\nSpeed\nColor", DT_LEFT, "Density|Speed|Color"},
    {"CarriageReturnLineFeed", "Density\r\nSpeed", DT_LEFT, "Density|Speed"},
    {"LoneCarriageReturn", "Density\rSpeed", DT_LEFT, "Density|Speed"},
    {"EmptyLinesCount", "a\n\nb", DT_LEFT, "a||b"},
    {"TrailingLineFeedAddsNoLine", "Speed\n", DT_LEFT, "Speed"},
    {"EmptyTextIsOneLine", "", DT_LEFT, ""},
    {"SingleLineIgnoresLineFeeds", "ab\ncd", DT_SINGLELINE, "ab\ncd"},
    {"PrefixIsNotShown", "&Density", DT_LEFT, "Density"},
    {"DoublePrefixShowsOne", "Salt && pepper", DT_LEFT, "Salt & pepper"},
    {"LastLonePrefixShowsNothing", "Help&", DT_LEFT, "Help"},
    {"NoPrefixShowsAmpersands", "&Density && more", DT_NOPREFIX, "&Density && more"},
    {"WrapAtTheBlankBeforeTheWordThatDoesNotFit", "Erase the backdrop first", DT_WORDBREAK,
     "Erase the|backdrop|first"},
    {"WrapSwallowsTheBlanksAtTheBreak", "Erase the     backdrop", DT_WORDBREAK,
     "Erase the|backdrop"},
    {"WrapKeepsLeadingBlanksOfAParagraph", "  Erase", DT_WORDBREAK, "  Erase"},
    {"WrapKeepsLineFeeds", "a b\nc", DT_WORDBREAK, "a b|c"},
    {"WrapWithPrefixes", "&Erase the &backdrop", DT_WORDBREAK, "Erase the|backdrop"},
    {"WithoutWordBreakNothingWraps", "Erase the backdrop first", DT_LEFT,
     "Erase the backdrop first"},
    {"SingleLineDoesNotWrap", "Erase the backdrop", DT_SINGLELINE | DT_WORDBREAK,
     "Erase the backdrop"},
};

class DrawTextCalc : public TextTest, public ::testing::WithParamInterface<CalcCase> {
  protected:
    static int WrapWidth(HDC hdc) {
        return std::max(Width(hdc, "backdrop"), Width(hdc, "Erase the")) + 1;
    }
};

TEST_P(DrawTextCalc, MeasuresLinesAndWidth) {
    const CalcCase& c = GetParam();
    SelectObject(dc, DialogFont());
    int h = LineHeight(dc);
    int width = WrapWidth(dc);
    ASSERT_LT(width, Width(dc, "backdrop f"));
    ASSERT_LT(width, Width(dc, "Erase the b"));
    int lines = 1, widest = 0;
    std::string all = c.lines;
    for (size_t start = 0;;) {
        size_t bar = all.find('|', start);
        std::string line = all.substr(start, bar == std::string::npos ? bar : bar - start);
        widest = std::max(widest, Width(dc, line.c_str()));
        if (bar == std::string::npos)
            break;
        ++lines;
        start = bar + 1;
    }
    RECT r{10, 20, (int16_t)(10 + width), 21};
    EXPECT_EQ(DrawText(dc, c.text, -1, &r, c.format | DT_CALCRECT), lines * h);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 20 + lines * h);
    EXPECT_EQ(r.right - r.left, widest);
    EXPECT_EQ(BoundsNot(kPaper).right, 0); // DT_CALCRECT draws nothing
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawTextCalc, ::testing::ValuesIn(kCalc),
                         [](const auto& info) { return std::string(info.param.name); });

// A word wider than the rectangle is not cut; DT_CALCRECT widens the rectangle to it.
TEST_F(TextTest, AWordWiderThanTheLineStaysWhole) {
    SelectObject(dc, DialogFont());
    int h = LineHeight(dc);
    RECT r{0, 0, (int16_t)Width(dc, "Back"), 0};
    EXPECT_EQ(DrawText(dc, "Backgroundbackground", -1, &r, DT_WORDBREAK | DT_CALCRECT), h);
    EXPECT_EQ(r.right, Width(dc, "Backgroundbackground"));
    r = RECT{0, 0, 1, 0}; // narrower than any letter: one word a line
    EXPECT_EQ(DrawText(dc, "ab cd  ef", -1, &r, DT_WORDBREAK | DT_CALCRECT), 3 * h);
    EXPECT_EQ(r.right, std::max({Width(dc, "ab"), Width(dc, "cd"), Width(dc, "ef")}));
}

TEST_F(TextTest, DrawTextCountsTheGivenLength) {
    SelectObject(dc, DialogFont());
    RECT r{0, 0, 200, 0};
    DrawText(dc, "Speed\nColor", 5, &r, DT_CALCRECT);
    EXPECT_EQ(r.right, Width(dc, "Speed"));
    EXPECT_EQ(r.bottom, LineHeight(dc));
}

TEST_F(TextTest, InternalMeasuresInTheSystemFont) {
    int system = Width(dc, "Speed"); // the DC starts with the system font
    SelectObject(dc, DialogFont());
    RECT r{0, 0, 200, 0};
    EXPECT_EQ(DrawText(dc, "Speed", -1, &r, DT_CALCRECT | DT_INTERNAL), 16);
    EXPECT_EQ(r.right, system);
    EXPECT_LT(Width(dc, "Speed"), system);
}

TEST_F(TextTest, TabsExpandToEveryEightAverageWidths) {
    SelectObject(dc, DialogFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT r{0, 0, 200, 0};
    DrawText(dc, "a\tb", -1, &r, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + Width(dc, "b"));

    // DT_TABSTOP: the high byte is the tab size (and DT_CALCRECT cannot go with it).
    SetBkMode(dc, TRANSPARENT);
    r = RECT{0, 0, 200, 20};
    DrawText(dc, "a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    int afterA = Width(dc, "a") + 1, b = kWidth;
    for (int y = 0; y < 20; ++y)
        for (int x = afterA; x < kWidth; ++x)
            if (At(x, y) == kInk)
                b = std::min(b, x);
    EXPECT_GE(b, 4 * tm.tmAveCharWidth);
    EXPECT_LE(b, 4 * tm.tmAveCharWidth + 2);
}

// Where the ink of one line lands inside a 200 x 40 rectangle at (20, 20).
struct PlaceCase {
    const char* name;
    UINT format;
    int expectLeft; // -1: centred (within a pixel)
    int expectTop;  // the cell's top, from the rectangle's top; -1: centred
    int returned;   // DrawText's result in line heights, plus the offset when the cell moves
};

const PlaceCase kPlace[] = {
    {"LeftTop", DT_LEFT | DT_SINGLELINE, 0, 0, 0},
    {"Centre", DT_CENTER | DT_SINGLELINE, -1, 0, 0},
    {"Right", DT_RIGHT | DT_SINGLELINE, 200, 0, 0},
    {"VerticalCentre", DT_SINGLELINE | DT_VCENTER, 0, -1, 0},
    {"Bottom", DT_SINGLELINE | DT_BOTTOM, 0, 40, 0},
    {"VerticalCentreNeedsSingleLine", DT_VCENTER, 0, 0, 0},
};

class DrawTextPlace : public TextTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(DrawTextPlace, PutsTheLineWhereTheFormatSays) {
    const PlaceCase& c = GetParam();
    SelectObject(dc, DialogFont());
    SetBkColor(dc, RGB(0, 0, 255)); // opaque: the cell shows
    int w = Width(dc, "Speed"), h = LineHeight(dc);
    RECT r{20, 20, 220, 60};
    int returned = DrawText(dc, "Speed", -1, &r, c.format);
    DamageRect cell = BoundsNot(kPaper);
    EXPECT_EQ(cell.right - cell.left, w);
    EXPECT_EQ(cell.bottom - cell.top, h);
    int left = c.expectLeft == -1    ? 20 + (200 - w) / 2
               : c.expectLeft == 200 ? 220 - w
                                     : 20 + c.expectLeft;
    int top = c.expectTop == -1 ? 20 + (40 - h) / 2 : c.expectTop == 40 ? 60 - h : 20 + c.expectTop;
    EXPECT_EQ(cell.left, left);
    EXPECT_EQ(cell.top, top);
    EXPECT_EQ(returned, top - 20 + h); // VCENTER and BOTTOM: the offset of the text's bottom
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawTextPlace, ::testing::ValuesIn(kPlace),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, WrappedLinesAreCentredOneByOne) {
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    int width = Width(dc, "Erase the b");
    RECT r{0, 0, (int16_t)width, 80};
    int h = LineHeight(dc);
    EXPECT_EQ(DrawText(dc, "Erase the backdrop first", -1, &r, DT_WORDBREAK | DT_CENTER), 3 * h);
    for (int line = 0; line < 3; ++line) {
        DamageRect band{0, line * h, kWidth, (line + 1) * h};
        int left = kWidth, right = 0;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) == kInk) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                }
        ASSERT_LT(left, right) << "line " << line;
        EXPECT_LE(std::abs(left - (width - right)), 2) << "line " << line;
    }
}

// The mnemonic's underline: a row of ink below the baseline, under the marked letter only.
TEST_F(TextTest, APrefixUnderlinesItsLetter) {
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int row = tm.tmAscent + 1;
    int o = Width(dc, "Col"), r = Width(dc, "r");
    struct {
        const char* text;
        int underlined; // ink pixels expected on the underline row, at least
        DamageRect where;
    } cases[] = {
        {"Colo&r", 2, {o + Width(dc, "o"), row, o + Width(dc, "o") + r, row + 1}},
        {"&Colour", 5, {0, row, Width(dc, "C"), row + 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        SelectObject(dc, DialogFont());
        SetBkMode(dc, TRANSPARENT);
        RECT rect{0, 0, 200, 20};
        DrawText(dc, c.text, -1, &rect, DT_LEFT);
        int onRow = Count(kInk, {0, row, kWidth, row + 1});
        EXPECT_GE(Count(kInk, c.where), c.underlined) << c.text;
        EXPECT_EQ(onRow, Count(kInk, c.where)) << c.text; // nothing else on that row
    }
    // Without a mnemonic the row stays clear: nothing in "Colour" reaches below the baseline.
    for (auto [text, format] :
         {std::pair{"Colour && hue", (UINT)DT_LEFT}, std::pair{"Col&our", (UINT)DT_NOPREFIX}}) {
        SetUp();
        SelectObject(dc, DialogFont());
        SetBkMode(dc, TRANSPARENT);
        RECT rect{0, 0, 200, 20};
        DrawText(dc, text, -1, &rect, format);
        EXPECT_EQ(Count(kInk, {0, row, kWidth, row + 1}), 0) << text;
        EXPECT_GT(Count(kInk), 20) << text;
    }
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessNoClip) {
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    RECT r{10, 10, 30, 16}; // narrower and lower than the text
    DrawText(dc, "Narrow Sources", -1, &r, DT_LEFT);
    DamageRect ink = BoundsNot(kPaper);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 16);
    EXPECT_GT(Count(kInk), 0);

    SetUp();
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "Narrow Sources", -1, &r, DT_LEFT | DT_NOCLIP);
    EXPECT_GT(BoundsNot(kPaper).right, 30);
    EXPECT_GT(BoundsNot(kPaper).bottom, 16);
}

} // namespace
} // namespace platform

// Fonts as GDI objects: the stock fonts' metrics, CreateFont's sizes and faces, selection,
// deletion, GetObject and GetTextFace, and what happens when no face can be had.
#include "tests/platform/gdi/text_fixture.h"

namespace platform {
namespace {

// One font and the metrics it must report. The fields up to face choose the font; the tm fields
// and fixedPitch are the expected results.
struct MetricsCase {
    const char* name;
    int16_t stock;  // a stock font, or -1 for CreateFont with the fields below
    int16_t height; // lfHeight
    int16_t weight;
    BYTE pitchAndFamily;
    const char* face;
    int16_t tmHeight;
    int16_t tmAveCharWidth;
    int16_t tmWeight;
    bool fixedPitch;
};

// Several rows differ in one input to pin down a mapping rule. A height of 13 asks for the cell
// and -11 for the characters, yet both give the same font. With an empty face name the family or
// pitch bits choose: FF_SWISS gives the metrics of MS Sans Serif, FIXED_PITCH those of Courier.
constexpr MetricsCase kMetrics[] = {
    {"SystemFont", SYSTEM_FONT, 0, 0, 0, "", 16, 8, FW_BOLD, false},
    {"DeviceDefaultFont", DEVICE_DEFAULT_FONT, 0, 0, 0, "", 16, 8, FW_BOLD, false},
    {"AnsiVarFont", ANSI_VAR_FONT, 0, 0, 0, "", 13, 5, FW_NORMAL, false},
    {"AnsiFixedFont", ANSI_FIXED_FONT, 0, 0, 0, "", 13, 7, FW_NORMAL, true},
    {"OemFixedFont", OEM_FIXED_FONT, 0, 0, 0, "", 15, 8, FW_NORMAL, true},
    {"SystemFixedFont", SYSTEM_FIXED_FONT, 0, 0, 0, "", 15, 8, FW_NORMAL, true},
    // 8 points at 96 dpi: -MulDiv(8, 96, 72) = -11. The dialog manager's bold dialog font gives
    // the base units of Windows 3.1, 6 x 13; the regular weight is a pixel narrower.
    {"BoldDialogFont", -1, -11, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif", 13, 6, FW_BOLD,
     false},
    {"RegularDialogFont", -1, -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif", 13, 5,
     FW_NORMAL, false},
    {"HelvAsDialogFont", -1, -11, FW_BOLD, 0, "Helv", 13, 6, FW_BOLD, false},
    {"UnnamedSansAsDialogFont", -1, -11, FW_BOLD, FF_SWISS, "", 13, 6, FW_BOLD, false},
    {"CellHeightGivesSameFont", -1, 13, FW_BOLD, 0, "MS Sans Serif", 13, 6, FW_BOLD, false},
    {"ZeroHeightIsTheSystemFontsCell", -1, 0, FW_BOLD, 0, "System", 16, 8, FW_BOLD, false},
    {"SemiboldStaysNormal", -1, -11, FW_SEMIBOLD, 0, "MS Sans Serif", 13, 5, FW_NORMAL, false},
    {"CourierIsFixed", -1, -11, FW_NORMAL, 0, "Courier", 13, 7, FW_NORMAL, true},
    {"FixedPitchBitIsFixed", -1, -11, FW_NORMAL, FIXED_PITCH, "", 13, 7, FW_NORMAL, true},
    {"LargeSystemFont", -1, -20, FW_BOLD, 0, "System", 24, 11, FW_BOLD, false},
};

class FontMetrics : public TextTest, public ::testing::WithParamInterface<MetricsCase> {};

// Runs once for each row of kMetrics. The metrics are read through the DC, so the font must be
// selected before GetTextMetrics.
TEST_P(FontMetrics, MatchThePeriodsCells) {
    const MetricsCase& c = GetParam();
    HGDIOBJ font = c.stock >= 0 ? GetStockObject(c.stock)
                                : CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0,
                                             0, 0, c.pitchAndFamily, c.face);
    ASSERT_NE(font, 0);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, c.tmWeight);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // A negative lfHeight leaves out the internal leading: -11 with a 13-pixel cell means a
    // leading of 2. Stock rows have height 0 and skip this check.
    if (c.height < 0) {
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height); // the character height
    }
    // TEXTMETRIC's pitch bit is set for variable pitch.
    EXPECT_EQ((tm.tmPitchAndFamily & 1) == 0, c.fixedPitch);
    // The narrowest and widest letters must advance alike: at an average width of 7, five of
    // either take 35 pixels.
    if (c.fixedPitch) {
        EXPECT_EQ(Width(dc, "iiiii"), 5 * tm.tmAveCharWidth);
        EXPECT_EQ(Width(dc, "WWWWW"), 5 * tm.tmAveCharWidth);
    }
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontMetrics, ::testing::ValuesIn(kMetrics),
                         [](const auto& info) { return std::string(info.param.name); });

// The stand-in for the small sans faces is set narrower than the system face, at one height.
TEST_F(TextTest, SmallSansFacesAreNarrowerThanTheSystemFace) {
    // The empty name must lead to a small sans face as well. Each face is measured against System
    // at the same height and weight, so only the design can make the difference.
    for (const char* face : {"MS Sans Serif", "Helv", ""}) {
        SelectObject(dc, CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, face));
        int narrow = Width(dc, "Set Password...");
        int height = LineHeight(dc);
        SelectObject(dc, CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "System"));
        // Asks for more than 5 percent in whole numbers: against a system width of 100, 94 passes
        // (9400 < 9500) and 95 does not.
        EXPECT_LT(narrow * 100, Width(dc, "Set Password...") * 95) << face;
        EXPECT_EQ(height, LineHeight(dc)) << face;
    }
}

// Programs turn point sizes into lfHeight with this value; at 96 a 12-point font is 16 pixels
// high.
TEST_F(TextTest, PointSizesFollowLogPixelsY) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
}

// tmCharSet is how a program learns that this font reads its bytes as OEM characters and not as
// ANSI ones.
TEST_F(TextTest, OemFontSaysItsCharacterSet) {
    SelectObject(dc, GetStockObject(OEM_FIXED_FONT));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmCharSet, OEM_CHARSET);
}

// SelectObject returns the object it replaces, so the first selection into a DC reveals the font
// it began with. The same font may be selected into two DCs at once.
TEST_F(TextTest, NewDCsStartWithTheSystemFont) {
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    HFONT font = DialogFont();
    EXPECT_EQ(SelectObject(dc, font), system);
    HDC memory = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(memory, font), system);
    DeleteDC(memory);
}

// A font selected into a DC cannot be deleted, so the old one has to go back first. Stock fonts
// refuse deletion even when they are not selected.
TEST_F(TextTest, FontsAreDeletedOnlyWhenFree) {
    HFONT font = DialogFont();
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), 0); // the handle is gone
    EXPECT_FALSE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_FALSE(DeleteObject(GetStockObject(ANSI_VAR_FONT)));
}

// asked starts zeroed, so the bytes after the face name are zero too and the two structures can be
// compared whole with memcmp. Italic and underline are set so that fields beyond size, weight and
// face are tested as well.
TEST_F(TextTest, GetObjectGivesTheLogicalFontBack) {
    LOGFONT asked{};
    asked.lfHeight = -11;
    asked.lfWeight = FW_BOLD;
    asked.lfItalic = 1;
    asked.lfUnderline = 1;
    asked.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(asked.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&asked);
    ASSERT_NE(font, 0);
    LOGFONT got{};
    EXPECT_EQ(GetObject(font, sizeof got, &got), (int16_t)sizeof(LOGFONT));
    EXPECT_EQ(std::memcmp(&got, &asked, sizeof got), 0);
    // With no buffer GetObject returns the size needed, which lets a caller ask before it
    // allocates.
    EXPECT_EQ(GetObject(font, 0, nullptr), (int16_t)sizeof(LOGFONT));

    LOGFONT system{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system),
              (int16_t)sizeof(LOGFONT));
    EXPECT_STREQ(system.lfFaceName, "System");
    EXPECT_EQ(system.lfWeight, FW_BOLD);
}

// The result counts the characters copied without the closing zero: 6 for "System", 13 for "MS
// Sans Serif". A buffer of 4 therefore holds 3 characters and the zero.
TEST_F(TextTest, FaceNamesAreThoseAskedFor) {
    char face[LF_FACESIZE] = {};
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 6);
    EXPECT_STREQ(face, "System");
    SelectObject(dc, DialogFont());
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 13);
    EXPECT_STREQ(face, "MS Sans Serif");
    EXPECT_EQ(GetTextFace(dc, 4, face), 3); // cut to the buffer, zero included
    EXPECT_STREQ(face, "MS ");
    // With no name asked for, the name reported is that of the face chosen by the pitch bits.
    SelectObject(dc, CreateFont(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, nullptr));
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 7);
    EXPECT_STREQ(face, "Courier");
}

// The name fills its field and leaves no room for a zero, so reading it must stop at the field's
// end. The 64-byte buffer is larger than the field, so the cut to LF_FACESIZE - 1 characters
// cannot come from the buffer.
TEST_F(TextTest, AFaceNameWithoutItsZeroIsCutAtTheField) {
    LOGFONT lf{};
    lf.lfHeight = -11;
    std::memset(lf.lfFaceName, 'x', LF_FACESIZE);
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, 0);
    SelectObject(dc, font);
    char face[64] = {};
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), LF_FACESIZE - 1);
}

// No face on the host: CreateFont gives 0 and text calls fail, the stock fonts' included.
TEST_F(TextTest, WithoutAnyFaceFontsAndTextFail) {
    // The fault is set before this test's first text call, so the system font that dc starts with
    // has no face to fall back on. Each call must then report failure in its own way: a zero
    // handle, FALSE, a zero extent or a zero height.
    FailFromCall("CreateFont", 1);
    EXPECT_EQ(DialogFont(), 0);
    LOGFONT lf{};
    EXPECT_EQ(CreateFontIndirect(&lf), 0);
    TEXTMETRIC tm{};
    EXPECT_FALSE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(GetTextExtent(dc, "OK", 2), 0u);
    EXPECT_FALSE(TextOut(dc, 0, 0, "OK", 2));
    EXPECT_FALSE(ExtTextOut(dc, 0, 0, 0, nullptr, "OK", 2, nullptr));
    RECT r{0, 0, 100, 20};
    EXPECT_EQ(DrawText(dc, "OK", -1, &r, DT_LEFT), 0);
    EXPECT_EQ(BoundsNot(kPaper).right, 0); // nothing drawn
}

// The order is the point here: the font is made first, the fault comes second, and only then is
// the font selected and drawn with. A font must therefore not need a new face from the host at its
// first use.
TEST_F(TextTest, AFontMadeBeforeTheFaultKeepsWorking) {
    HFONT font = DialogFont();
    ASSERT_NE(font, 0);
    FailFromCall("CreateFont", 1);
    SelectObject(dc, font);
    EXPECT_TRUE(TextOut(dc, 0, 0, "OK", 2));
    // Shows that the fault was in force, without which the successful TextOut would prove nothing.
    EXPECT_EQ(DialogFont(), 0);
}

} // namespace
} // namespace platform

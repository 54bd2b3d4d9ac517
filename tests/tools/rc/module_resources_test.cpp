// The ORVFAL module's compiled resources, as the program and the platform see them.
#include "platform/kernel/resources.h"
#include "platform/launcher/launcher.h"
#include "platform/session/platform.h"
#include "resources/orvfal_resources.h"

#include <win16.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

// The module's export table, written from resources/orvfal.def at build time.
extern const platform::ModuleExport OrvfalExports[];
// The array is declared without a size, so its length has to come separately.
extern const int OrvfalExportsCount;

namespace {

// An arbitrary handle that the tests bind themselves. 0x0E21, one higher, is left unbound and
// serves as the instance without resources.
constexpr HINSTANCE kInstance = 0x0E20;

class ModuleResourcesTest : public ::testing::Test {
  protected:
    // Binding is all the set-up needed: LoadString, LoadIcon and the Find functions below look
    // resources up by this handle.
    void SetUp() override { platform::BindModuleResources(kInstance, &OrvfalResources()); }
    platform::Platform platform;
};

struct StringCase {
    UINT id;
    const char* text;
};

// The ids have gaps, such as 1002 and 1325, which the test of missing ids relies on.
const StringCase kStrings[] = {
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
           "then try again."},
    {1007, "ScreenSaver.Orv Grainfall"},
    {1008, "Not enough memory to start Help.\n\nQuit one or more applications to increase "
           "available memory, and then try again."},
    {1009, "tovrik.hlp"},
    {1224, "No Password"},
    {1225, "Saver Password"},
    {1226, "Network Password"},
    {1227, "Orv Grainfall"},
    {1324, "Color"},
    {1326, "Speed"},
    {1327, "Density"},
    {1328, "EraseBackground"},
    {1329, "Style"},
    {1330, "Random"},
    {1331, "Streams"},
    {1332, "Bands"},
    {1333, "Narrow Sources"},
    {1334, "Wide Sources"},
};

TEST_F(ModuleResourcesTest, TheTwentyThreeStrings) {
    // The count and the table work together: the loop proves that each listed string is there, and
    // the total of 23 that there are no others.
    EXPECT_EQ(OrvfalResources().stringCount, 23);
    for (const StringCase& c : kStrings) {
        char buffer[256];
        int16_t n = LoadString(kInstance, c.id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.id;
        // The result counts characters without the terminating null, and the buffer is larger than
        // the longest text, so nothing is cut here.
        EXPECT_EQ(n, static_cast<int16_t>(strlen(c.text))) << c.id;
    }
}

TEST_F(ModuleResourcesTest, LoadStringCutsToTheRoomAndMissingIdsAreEmpty) {
    char buffer[16];
    memset(buffer, 'X', sizeof buffer);
    // The room includes the terminating null: with 12 bytes, 11 characters are copied to indexes 0
    // to 10 and the null goes to index 11. Index 12 must keep its X, which shows that nothing is
    // written past the given room.
    EXPECT_EQ(LoadString(kInstance, 1007, buffer, 12), 11);
    EXPECT_STREQ(buffer, "ScreenSaver");
    EXPECT_EQ(buffer[12], 'X');
    for (UINT missing : {1002, 1325, 0, 65535}) {
        // The buffer is filled with junk before each call, so an empty result proves that
        // LoadString wrote the null itself, even for an id it did not find.
        strcpy(buffer, "junk");
        EXPECT_EQ(LoadString(kInstance, missing, buffer, sizeof buffer), 0) << missing;
        EXPECT_STREQ(buffer, "") << missing;
    }
    strcpy(buffer, "junk");
    // Room for one byte holds only the null, so the text is empty and the count is 0 although the
    // id exists.
    EXPECT_EQ(LoadString(kInstance, 1001, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    // A size of zero or below gives a count of 0 and must not be taken for a large unsigned room.
    EXPECT_EQ(LoadString(kInstance, 1001, buffer, 0), 0);
    EXPECT_EQ(LoadString(kInstance, 1001, buffer, -5), 0);
    EXPECT_STREQ(buffer, "");
    // An instance without resources gives the empty text too.
    strcpy(buffer, "junk");
    EXPECT_EQ(LoadString(0x0E21, 1001, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

// Style bits of the controls (the platform's values).
constexpr uint32_t CHILD = 0x40000000, VISIBLE = 0x10000000, GROUP = 0x00020000, TAB = 0x00010000,
                   BORDER = 0x00800000;
// The high bits mean the same for each window class, but the low bits depend on the class: 0x3 is
// an icon for STATIC, an automatic check box for BUTTON and a drop-down list for COMBOBOX. A style
// can therefore only be read together with the class name beside it.
constexpr uint32_t BASE = CHILD | VISIBLE;
constexpr uint32_t LABEL = BASE | 0x0 | GROUP;            // SS_LEFT
constexpr uint32_t ICON = BASE | 0x3;                     // SS_ICON
constexpr uint32_t PUSH = BASE | 0x0 | TAB;               // BS_PUSHBUTTON
constexpr uint32_t DEFPUSH = BASE | 0x1 | TAB;            // BS_DEFPUSHBUTTON
constexpr uint32_t BOX = BASE | 0x7;                      // BS_GROUPBOX
constexpr uint32_t AUTOCHECK = BASE | 0x3 | TAB;          // BS_AUTOCHECKBOX
// Worked out, this is 0x50810020: child and visible give 0x50000000, the border 0x00800000, the
// tab stop 0x00010000 and the password bit 0x20.
constexpr uint32_t PASSWORD = BASE | 0x20 | BORDER | TAB; // ES_PASSWORD
constexpr uint32_t DROPLIST = BASE | 0x3 | TAB;           // CBS_DROPDOWNLIST
constexpr uint32_t SPIN = BASE | TAB;

// One expected control. The id is signed because several controls share -1, which is why they are
// matched by position and not looked up by id.
struct ControlCase {
    int16_t id;
    const char* className;
    const char* text;
    int16_t x, y, cx, cy;
    uint32_t style;
};

// One expected dialog. The controls stand in template order, which is also their tab order; a
// label has to come directly before the control that its & letter should reach.
struct DialogCase {
    uint16_t id;
    const char* caption;
    int16_t x, y, cx, cy;
    uint32_t style;
    const char* face;
    std::vector<ControlCase> controls;
};

// The caption value is two bits and includes the border bit. The password dialog 2000 adds up to
// 0x80000000 + 0x00C00000 + 0x00080000 + 0x80 + 0x40 = 0x80C800C0. SETFONT marks a template that
// carries a point size and a typeface.
constexpr uint32_t POPUP = 0x80000000, CAPTION = 0x00C00000, SYSMENU = 0x00080000,
                   MODALFRAME = 0x80, SYSMODAL = 0x02, SETFONT = 0x40;

// Positions and sizes are in dialog units, not pixels. Control 108 lies at -20, -20 with a size of
// 16 by 16, so it ends at -4 and is never in view. In dialog 2003 the four sand boxes repeat one
// block, 74 units across and 86 down, while the ids run by kind: densities from 1135, speeds from
// 1139, colour buttons from 1143. The third sand thus has 1137, 1141 and 1145.
const DialogCase kDialogs[] = {
    {2000,
     "Change Password",
     19,
     25,
     198,
     82,
     POPUP | CAPTION | SYSMENU | MODALFRAME | SETFONT,
     "MS Sans Serif",
     {
         {100, "STATIC", "&Old Password:", 6, 6, 132, 8, LABEL},
         {104, "EDIT", "", 6, 16, 80, 12, PASSWORD},
         {101, "STATIC", "&New Password:", 6, 30, 132, 8, LABEL},
         {105, "EDIT", "", 6, 40, 80, 12, PASSWORD},
         {102, "STATIC", "&Retype New Password:", 6, 54, 132, 8, LABEL},
         {106, "EDIT", "", 6, 64, 80, 12, PASSWORD},
         {1, "BUTTON", "OK", 144, 6, 48, 14, DEFPUSH | GROUP},
         {2, "BUTTON", "Cancel", 144, 24, 48, 14, PUSH},
         {109, "BUTTON", "&Help", 144, 42, 48, 14, PUSH},
     }},
    {2001,
     "Enter Password",
     40,
     32,
     268,
     72,
     POPUP | CAPTION | SYSMENU | SYSMODAL | SETFONT,
     "MS Sans Serif",
     {
         {108, "STATIC", "", -20, -20, 16, 16, ICON | GROUP},
         {-1, "STATIC", "SCREENSAVER_ICON", 6, 6, 16, 16, ICON},
         {520, "STATIC",
          "The screen saver you are using is password-protected.\nYou must type the screen "
          "saver password to turn off the screen saver.",
          28, 6, 180, 36, LABEL},
         {103, "STATIC", "&Password:", 28, 44, 40, 8, LABEL},
         {107, "EDIT", "", 28, 54, 80, 12, PASSWORD},
         {1, "BUTTON", "OK", 214, 6, 48, 14, DEFPUSH | GROUP},
         {2, "BUTTON", "Cancel", 214, 24, 48, 14, PUSH},
     }},
    {2002,
     "Incorrect Password",
     31,
     45,
     228,
     56,
     POPUP | CAPTION | SYSMODAL | SETFONT,
     "MS Sans Serif",
     {
         {108, "STATIC", "", -20, -20, 16, 16, ICON},
         {-1, "STATIC", "SCREENSAVER_ICON", 6, 6, 16, 16, ICON},
         {-1, "STATIC", "Incorrect password.\n\nCheck your screen saver password, and try again.",
          28, 6, 140, 44, LABEL},
         {1, "BUTTON", "OK", 174, 6, 48, 14, DEFPUSH},
     }},
    {2003,
     "Orv Grainfall",
     34,
     32,
     206,
     250,
     VISIBLE | POPUP | CAPTION | SYSMENU | MODALFRAME | SETFONT,
     "Helv",
     {
         {-1, "BUTTON", "1st Sand", 6, 3, 68, 85, BOX | GROUP},
         {-1, "STATIC", "&Density", 16, 15, 55, 10, LABEL},
         {1135, "SSAV_CLASS_Spinbox", "", 16, 25, 30, 12, SPIN},
         {-1, "STATIC", "&Speed", 16, 40, 40, 10, LABEL},
         {1139, "SSAV_CLASS_Spinbox", "", 16, 50, 30, 12, SPIN},
         {1143, "BUTTON", "&Color...", 16, 67, 48, 14, PUSH},
         {-1, "BUTTON", "2nd Sand", 80, 3, 68, 85, BOX},
         {-1, "STATIC", "Dens&ity", 90, 15, 55, 10, LABEL},
         {1136, "SSAV_CLASS_Spinbox", "", 90, 25, 30, 12, SPIN},
         {-1, "STATIC", "S&peed", 90, 40, 40, 10, LABEL},
         {1140, "SSAV_CLASS_Spinbox", "", 90, 50, 30, 12, SPIN},
         {1144, "BUTTON", "C&olor...", 90, 67, 48, 14, PUSH},
         {-1, "BUTTON", "3rd Sand", 6, 89, 68, 85, BOX},
         {-1, "STATIC", "Densi&ty", 16, 101, 55, 10, LABEL},
         {1137, "SSAV_CLASS_Spinbox", "", 16, 111, 30, 12, SPIN},
         {-1, "STATIC", "Sp&eed", 16, 126, 40, 10, LABEL},
         {1141, "SSAV_CLASS_Spinbox", "", 16, 136, 30, 12, SPIN},
         {1145, "BUTTON", "Co&lor...", 16, 153, 48, 14, PUSH},
         {-1, "BUTTON", "4th Sand", 80, 89, 68, 85, BOX},
         {-1, "STATIC", "Densit&y", 90, 101, 55, 10, LABEL},
         {1138, "SSAV_CLASS_Spinbox", "", 90, 111, 30, 12, SPIN},
         {-1, "STATIC", "Spee&d", 90, 126, 40, 10, LABEL},
         {1142, "SSAV_CLASS_Spinbox", "", 90, 136, 30, 12, SPIN},
         {1146, "BUTTON", "Colo&r...", 90, 153, 48, 14, PUSH},
         {-1, "BUTTON", "Style", 6, 176, 194, 35, BOX},
         {1133, "BUTTON", "Erase bac&kground", 14, 190, 100, 12, AUTOCHECK | GROUP},
         {-1, "STATIC", "Sand Patter&ns", 116, 183, 80, 10, LABEL},
         {1134, "COMBOBOX", "", 116, 193, 70, 56, DROPLIST | GROUP},
         {-1, "BUTTON", "Pass&word Options", 6, 212, 194, 32, BOX},
         {1125, "COMBOBOX", "", 14, 224, 96, 42, DROPLIST},
         {1124, "BUTTON", "Set P&assword...", 116, 223, 77, 14, PUSH | GROUP},
         {1, "BUTTON", "OK", 153, 6, 48, 14, DEFPUSH | GROUP},
         {2, "BUTTON", "Cancel", 153, 24, 48, 14, PUSH},
         {1128, "BUTTON", "&Help", 153, 42, 48, 14, PUSH},
     }},
};

TEST_F(ModuleResourcesTest, TheFourDialogTemplates) {
    EXPECT_EQ(OrvfalResources().dialogCount, 4);
    for (const DialogCase& d : kDialogs) {
        // MAKEINTRESOURCE carries the number in the pointer argument itself, so the function must
        // tell small values from real string pointers before it reads any text.
        const platform::DialogTemplateData* t =
            platform::FindDialogTemplate(kInstance, MAKEINTRESOURCE(d.id));
        // Stops the test here, because the checks below read through the pointer.
        ASSERT_NE(t, nullptr) << d.id;
        EXPECT_STREQ(t->caption, d.caption) << d.id;
        EXPECT_EQ(t->x, d.x) << d.id;
        EXPECT_EQ(t->y, d.y) << d.id;
        EXPECT_EQ(t->cx, d.cx) << d.id;
        EXPECT_EQ(t->cy, d.cy) << d.id;
        // std::hex changes only how the value is printed in a failure message, where style bits
        // are easier to compare.
        EXPECT_EQ(t->style, d.style) << d.id << std::hex << " got " << t->style;
        EXPECT_EQ(t->exStyle, 0u) << d.id;
        EXPECT_EQ(t->pointSize, 8) << d.id;
        EXPECT_STREQ(t->faceName, d.face) << d.id;
        EXPECT_STREQ(t->menu, "") << d.id;
        EXPECT_STREQ(t->className, "") << d.id;
        // The lengths must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(t->controlCount, d.controls.size()) << d.id;
        for (size_t i = 0; i < d.controls.size(); ++i) {
            const ControlCase& want = d.controls[i];
            const platform::DialogControlData& got = t->controls[i];
            std::string where = std::to_string(d.id) + " control " + std::to_string(i);
            EXPECT_EQ(got.id, want.id) << where;
            EXPECT_STREQ(got.className, want.className) << where;
            EXPECT_STREQ(got.text, want.text) << where;
            // Zero for icon controls as well: their text names the icon, as in SCREENSAVER_ICON,
            // instead of giving its number.
            EXPECT_EQ(got.textOrdinal, 0) << where;
            EXPECT_EQ(got.x, want.x) << where;
            EXPECT_EQ(got.y, want.y) << where;
            EXPECT_EQ(got.cx, want.cx) << where;
            EXPECT_EQ(got.cy, want.cy) << where;
            EXPECT_EQ(got.style, want.style) << where << std::hex << " got " << got.style;
            EXPECT_EQ(got.exStyle, 0u) << where;
        }
    }
    EXPECT_EQ(platform::FindDialogTemplate(kInstance, MAKEINTRESOURCE(2004)), nullptr);
    // The same digits give three results: a plain "2003" is looked up as a name and not found,
    // while "#2003" is read as a number and yields the very same template as
    // MAKEINTRESOURCE(2003).
    EXPECT_EQ(platform::FindDialogTemplate(kInstance, "2003"), nullptr); // a name, not a number
    EXPECT_EQ(platform::FindDialogTemplate(kInstance, "#2003"),
              platform::FindDialogTemplate(kInstance, MAKEINTRESOURCE(2003)));
    EXPECT_EQ(platform::FindDialogTemplate(0x0E21, MAKEINTRESOURCE(2003)), nullptr);
    // FindResource has to agree with FindDialogTemplate on which dialogs exist; it reports a
    // missing one as 0.
    EXPECT_NE(FindResource(kInstance, MAKEINTRESOURCE(2001), RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kInstance, MAKEINTRESOURCE(2005), RT_DIALOG), 0);
}

TEST_F(ModuleResourcesTest, IconsDecodeAsTwoImagesEach) {
    HICON saver = LoadIcon(kInstance, MAKEINTRESOURCE(100));
    HICON named = LoadIcon(kInstance, "screensaver_icon");
    ASSERT_NE(saver, 0);
    ASSERT_NE(named, 0);
    EXPECT_NE(saver, named);
    // Loading an icon again returns the same handle, and names are matched without regard to case,
    // so both spellings lead to one icon.
    EXPECT_EQ(LoadIcon(kInstance, MAKEINTRESOURCE(100)), saver);
    EXPECT_EQ(LoadIcon(kInstance, "SCREENSAVER_ICON"), named);
    EXPECT_EQ(LoadIcon(kInstance, MAKEINTRESOURCE(101)), 0);
    EXPECT_EQ(LoadIcon(kInstance, "NO_SUCH_ICON"), 0);
    EXPECT_NE(FindResource(kInstance, "Screensaver_Icon", RT_GROUP_ICON), 0);

    // Holds the colours of the first icon, so that the second pass can compare against them.
    std::vector<uint32_t> firstColors;
    for (HICON icon : {saver, named}) {
        const platform::IconPicture* picture = platform::IconFromHandle(icon);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->images.size(), 2u);
        const platform::IconImage& colour = picture->images[0];
        const platform::IconImage& mono = picture->images[1];
        EXPECT_EQ(colour.width, 32);
        EXPECT_EQ(colour.height, 32);
        EXPECT_EQ(colour.bitCount, 4);
        EXPECT_EQ(mono.width, 32);
        EXPECT_EQ(mono.height, 32);
        EXPECT_EQ(mono.bitCount, 1);
        // Best takes the colour depth of the target. A depth of 1 selects the monochrome image; 24
        // exceeds both images, so the deepest one, with 4 bits, is chosen.
        EXPECT_EQ(picture->Best(1), &mono);
        EXPECT_EQ(picture->Best(24), &colour);
        // A picture: several colours, some of it opaque and some transparent, and the
        // monochrome image only black and white.
        std::vector<uint32_t> distinct;
        // A mask value of 0 marks a pixel that is drawn, any other value one that lets the
        // background through. The image has 32 * 32 = 1024 pixels, so a count below 1024 means
        // that at least one is transparent.
        size_t opaque = 0;
        for (size_t i = 0; i < colour.colors.size(); ++i) {
            if (colour.mask[i] == 0) {
                ++opaque;
                // A linear search is enough, since an image with 4 bits per pixel has at most 16
                // colours.
                if (std::find(distinct.begin(), distinct.end(), colour.colors[i]) == distinct.end())
                    distinct.push_back(colour.colors[i]);
            }
        }
        EXPECT_GE(distinct.size(), 4u);
        EXPECT_GT(opaque, 200u);
        EXPECT_LT(opaque, 1024u);
        for (uint32_t c : mono.colors)
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF);
        // Equal masks give the icon the same outline at either depth.
        EXPECT_EQ(mono.mask, colour.mask);
        // The first pass stores its colours and the second must differ from them, so the two icons
        // are different pictures and not one picture under two handles.
        if (firstColors.empty())
            firstColors = colour.colors;
        else
            EXPECT_NE(firstColors, colour.colors);
    }
}

TEST_F(ModuleResourcesTest, StockIcons) {
    std::vector<HICON> seen;
    // Stock icons are requested with instance 0 and belong to the platform, so the resources bound
    // in SetUp play no part.
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIcon(0, id);
        ASSERT_NE(icon, 0);
        EXPECT_EQ(LoadIcon(0, id), icon);
        // Checked before the handle is added, so each stock icon must differ from all those before
        // it.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), icon), seen.end());
        seen.push_back(icon);
        const platform::IconPicture* picture = platform::IconFromHandle(icon);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->Best(4), nullptr);
        EXPECT_EQ(picture->Best(4)->width, 32);
    }
    // Icon 100 exists only under the module's instance; with instance 0 it must not be found.
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(100)), 0);
    EXPECT_EQ(platform::IconFromHandle(0), nullptr);
}

TEST_F(ModuleResourcesTest, VersionRecordAndModuleDefinition) {
    const platform::ModuleResources& r = OrvfalResources();
    ASSERT_NE(r.version, nullptr);
    EXPECT_EQ(r.version->id, 1);
    // The block name is two hexadecimal words, language 0409 and code page 04E4. As 0x04E4 is
    // 1252, it must agree with the translation pair checked below; change both together.
    EXPECT_STREQ(r.version->stringBlock, "040904E4");
    bool productName = false;
    for (uint16_t i = 0; i < r.version->stringCount; ++i) {
        // The strings are searched by key, so their order is free; the flag catches a record that
        // lacks the key, which the loop alone would pass over.
        if (std::string(r.version->strings[i].key) == "ProductName") {
            EXPECT_STREQ(r.version->strings[i].value, "Orv Grainfall");
            productName = true;
        }
    }
    EXPECT_TRUE(productName);
    // Counts 16-bit words, not pairs: one language and one code page make 2.
    ASSERT_EQ(r.version->translationCount, 2);
    EXPECT_EQ(r.version->translation[0], 0x0409);
    EXPECT_EQ(r.version->translation[1], 1252);
    EXPECT_NE(FindResource(kInstance, MAKEINTRESOURCE(1), RT_VERSION), 0);

    const platform::ModuleDefinitionData& m = r.module;
    EXPECT_STREQ(m.name, "ORVFAL");
    EXPECT_STREQ(m.description, "SCRNSAVE :Orv Grainfall");
    EXPECT_STREQ(m.exeType, "WINDOWS");
    // The major version is in the high byte and the minor in the low one: 0x03 and 0x0A stand for
    // 3.10.
    EXPECT_EQ(m.expectedVersion, 0x030A);
    EXPECT_TRUE(m.protectedModeOnly);
    EXPECT_TRUE(m.multipleData);
    EXPECT_EQ(m.heapSize, 4000);
    EXPECT_EQ(m.stackSize, 5000);
    // The export table written from the same .def has each export, in order, with a procedure
    // of its own.
    ASSERT_EQ(m.exportCount, 6);
    // Both tables must be equally long before one index is used for the two of them.
    ASSERT_EQ(OrvfalExportsCount, m.exportCount);
    // A set keeps equal pointers once, so its size matches the export count only if no two exports
    // share a procedure.
    std::set<FARPROC> procs;
    for (uint16_t i = 0; i < m.exportCount; ++i) {
        // Ordinals start at 1 and have no gaps, so each one is its index plus one.
        EXPECT_EQ(m.exports[i].ordinal, i + 1);
        EXPECT_EQ(OrvfalExports[i].ordinal, m.exports[i].ordinal);
        EXPECT_STREQ(OrvfalExports[i].name, m.exports[i].name);
        EXPECT_NE(OrvfalExports[i].proc, nullptr) << m.exports[i].name;
        procs.insert(OrvfalExports[i].proc);
    }
    EXPECT_EQ(procs.size(), (size_t)m.exportCount);
    // Imports are identified by ordinal and compared in order, so a reordered import list fails
    // here too.
    const uint16_t importOrdinals[] = {2, 3, 6, 14, 20, 21, 24};
    ASSERT_EQ(m.importCount, 7);
    for (uint16_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(m.imports[i].module, "TOVRIK2");
        EXPECT_EQ(m.imports[i].ordinal, importOrdinals[i]);
    }
}

} // namespace

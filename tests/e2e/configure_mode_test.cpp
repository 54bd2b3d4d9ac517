// Whole runs of orvfal in configuration mode on the headless display, driven by scripts as a
// user would drive the dialog: what it shows, the bytes control.ini holds afterwards, the exit
// codes, and the saver that runs with what the dialog stored.
#include "tests/e2e/orvfal_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The heading has to match the section name the program loads from its string table. It starts
// both the files written before a run and the ones expected after it.
const std::string Section = "[ScreenSaver.Orv Grainfall]\n";
const std::vector<std::string> Screen = {"--size", "800x600"};
// Screenshot pixels compare as 0xRRGGBB, while the profile holds colours with red in the lowest
// byte: the orange counted as 0xFF8000 is stored as 33023, which is 0x0080FF.
const uint32_t DialogFace = 0xFFFFFF; // the window colour
const uint32_t FieldWhite = 0xFFFFFF;
const uint32_t ActiveCaption = 0x000080;

// A screenshot scheduled for after the program's end is never taken, so the tests use a missing
// picture as the sign that the run was over by then.
bool Exists(const std::string& file) {
    return access(file.c_str(), F_OK) == 0;
}

// The options come in by value, so appending to them leaves the shared Screen list as it was.
std::vector<std::string> With(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The fourteen keys as OK writes them for the defaults, after whatever the section held.
std::string DefaultKeys() {
    // The colours are the default RGB values in decimal: sand 2 is 64 * 65536 + 128 * 256 + 128 =
    // 4227200. The order is that of WriteSettingsKeys. The text fits only a section that held none
    // of these keys before, since an existing key would keep its earlier place.
    return "Color1=0\nColor2=4227200\nColor3=33023\nColor4=8454143\n"
           "Speed1=5\nSpeed2=5\nSpeed3=5\nSpeed4=5\n"
           "Density1=12\nDensity2=12\nDensity3=12\nDensity4=12\n"
           "EraseBackground=0\nStyle=0\n";
}

// Escape also gives exit code 1, because RunConfigureDialog ignores how the dialog ended; only the
// unchanged file shows that nothing was stored. An OK would have added the missing keys.
TEST(ConfigureMode, TheDialogComesUpWithTheStoredSettings) {
    e2e::SaverRun run;
    const std::string ini = Section + "Density2=25\nSpeed3=10\nStyle=2\nPWProtected=1\n";
    run.WriteControlIni(ini);
    e2e::RunResult result =
        run.Run("at 500 screenshot dialog.png\nat 600 key escape\n", Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), ini) << "Escape stores nothing";
    // The counts below are lower bounds with a wide margin: 316 by 430 is 135880 pixels, so 80000
    // leaves more than 55000 for the caption, the frame, texts and controls.
    e2e::Picture dialog = e2e::ReadPng(run.Path("dialog.png"));
    ASSERT_TRUE(dialog.Valid()) << result.output;
    // A dialog about 316 by 430 pixels: mostly the window colour, in an active caption and frame.
    EXPECT_GT(dialog.Count(DialogFace), 80000);
    EXPECT_GT(dialog.Count(ActiveCaption), 3000);
}

// ---------------------------------------------------------------------------------------------
// The protection modes: what the list shows (compared between runs that must look alike or
// differ) and what OK stores.

struct ModeRun {
    // The raw bytes of the pixels seen before OK, without width or height; the runs compared with
    // each other all use the same screen size.
    std::string picture;
    // The whole file after OK, so a changed key order shows as well as a changed value.
    std::string ini;
};

// Each call has a SaverRun of its own, so no run sees what another one stored. The picture is
// taken at 500, before Enter confirms the dialog at 600, and thus shows the mode as loaded.
ModeRun RunWithMode(const std::string& stored, bool network) {
    e2e::SaverRun run;
    run.WriteControlIni(Section + stored);
    std::vector<std::string> options = Screen;
    if (network)
        options.push_back("--network");
    e2e::RunResult result =
        run.Run("at 500 screenshot mode.png\nat 600 key enter\n", options, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    e2e::Picture picture = e2e::ReadPng(run.Path("mode.png"));
    // An ASSERT macro returns without a value, which a function returning ModeRun cannot do. A bad
    // picture is therefore reported here and the caller's comparisons still run.
    EXPECT_TRUE(picture.Valid()) << result.output;
    // The length is passed explicitly because pixels contain zero bytes, at which a plain C string
    // would end.
    std::string pixels(reinterpret_cast<const char*>(picture.pixels.data()),
                       picture.pixels.size() * sizeof(uint32_t));
    return {pixels, run.ReadControlIni()};
}

// Merely opening the dialog and pressing OK can change the stored mode: 2 without a network is
// shown as Saver Password and comes back as 1. With 3 nothing is selected, CB_GETCURSEL gives -1,
// and the file still holds 3 afterwards. The network makes a visible difference only for 2, as a
// closed list shows just its selected entry.
TEST(ConfigureMode, StoredProtectionModesWithAndWithoutANetwork) {
    ModeRun none = RunWithMode("", false);
    ModeRun zero = RunWithMode("PWProtected=0\n", false);
    ModeRun one = RunWithMode("PWProtected=1\n", false);
    ModeRun two = RunWithMode("PWProtected=2\n", false);
    ModeRun three = RunWithMode("PWProtected=3\n", false);
    ModeRun zeroNet = RunWithMode("PWProtected=0\n", true);
    ModeRun oneNet = RunWithMode("PWProtected=1\n", true);
    ModeRun twoNet = RunWithMode("PWProtected=2\n", true);
    ModeRun threeNet = RunWithMode("PWProtected=3\n", true);

    EXPECT_EQ(none.picture, zero.picture) << "nothing stored shows No Password";
    EXPECT_NE(zero.picture, one.picture);
    EXPECT_EQ(two.picture, one.picture) << "without a network, 2 shows as Saver Password";
    EXPECT_NE(three.picture, zero.picture) << "3 selects nothing";
    EXPECT_EQ(zeroNet.picture, zero.picture) << "the list closed looks the same";
    EXPECT_EQ(oneNet.picture, one.picture);
    EXPECT_NE(twoNet.picture, oneNet.picture) << "with a network, 2 is Network Password";
    EXPECT_EQ(threeNet.picture, three.picture);

    // PWProtected stands before the other keys because SaveSettings hands over the protection mode
    // before it writes them. With nothing stored, OK still creates the key, with 0.
    EXPECT_EQ(none.ini, Section + "PWProtected=0\n" + DefaultKeys());
    EXPECT_EQ(zero.ini, Section + "PWProtected=0\n" + DefaultKeys());
    EXPECT_EQ(one.ini, Section + "PWProtected=1\n" + DefaultKeys());
    EXPECT_EQ(two.ini, Section + "PWProtected=1\n" + DefaultKeys());
    EXPECT_EQ(three.ini, Section + "PWProtected=3\n" + DefaultKeys()) << "nothing handed on";
    EXPECT_EQ(zeroNet.ini, Section + "PWProtected=0\n" + DefaultKeys());
    EXPECT_EQ(oneNet.ini, Section + "PWProtected=1\n" + DefaultKeys());
    EXPECT_EQ(twoNet.ini, Section + "PWProtected=2\n" + DefaultKeys());
    EXPECT_EQ(threeNet.ini, Section + "PWProtected=3\n" + DefaultKeys());
}

// ---------------------------------------------------------------------------------------------
// OK and the ways of cancelling.

// Changes every kind of setting from the keyboard: densities typed, speeds stepped, the check
// box and both lists.
const char ChangeEverything[] = "at 300 type 3\n"    // Density 1
                                "at 310 key tab\n"   // Speed 1
                                "at 320 key up\n"    // 6
                                "at 330 key up\n"    // 7
                                "at 340 key tab\n"   // Color 1
                                "at 350 key tab\n"   // Density 2
                                "at 360 type 0\n"    // 0
                                "at 370 key alt+k\n" // Erase background on
                                "at 380 key alt+n\n" // Sand Patterns
                                "at 390 key down\n"  // Bands
                                "at 400 key down\n"  // Streams
                                "at 410 key alt+w\n" // Password Options
                                "at 420 key down\n"  // Saver Password
                                "at 500 screenshot changed.png\n";

// Speed4 was there before, so it keeps its place and its 9, while the other keys follow in the
// order they are written. Speed1 goes from 5 to 7 by two steps up, typing 3 replaces the default
// density 12, and two steps down from Random give style 2. The [Desktop] section has to come
// through untouched.
TEST(ConfigureMode, OkStoresEverySettingInItsFormAndOrder) {
    e2e::SaverRun run;
    run.WriteControlIni("[Desktop]\nWallpaper=sand.bmp\n\n" + Section + "Speed4=9\n");
    e2e::RunResult result =
        run.Run(std::string(ChangeEverything) + "at 600 key enter\n", Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), "[Desktop]\nWallpaper=sand.bmp\n\n" + Section +
                                        "Speed4=9\nPWProtected=1\n"
                                        "Color1=0\nColor2=4227200\nColor3=33023\nColor4=8454143\n"
                                        "Speed1=7\nSpeed2=5\nSpeed3=5\n"
                                        "Density1=3\nDensity2=0\nDensity3=12\nDensity4=12\n"
                                        "EraseBackground=1\nStyle=2\n");
}

struct CancelCase {
    const char* name;
    // Appended to ChangeEverything, whose last step is at 500, so the times here start later than
    // that.
    const char* script; // after the changes
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelWay : public ::testing::TestWithParam<CancelCase> {};

// The stored density 9 and mode 0 both differ from the 3 and Saver Password that the script
// enters, so any write would show in the file. The picture at 2000 can exist only if the dialog is
// still up by then, which separates a cancel that failed from one that worked.
TEST_P(CancelWay, StoresNothing) {
    e2e::SaverRun run;
    const std::string ini = Section + "Density1=9\nPWProtected=0\n";
    run.WriteControlIni(ini);
    e2e::RunResult result = run.Run(std::string(ChangeEverything) + GetParam().script +
                                        "at 2000 screenshot still-up.png\n",
                                    Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_FALSE(Exists(run.Path("still-up.png"))) << "the dialog did not end";
    EXPECT_EQ(run.ReadControlIni(), ini);
}

// The last case depends on the dialog's tab order: five tabs lead from the check box to Cancel.
// Its Alt+K also switches the check box back, which does not matter because nothing is stored. A
// control added between the two changes the number of tabs needed.
INSTANTIATE_TEST_SUITE_P(
    Ways, CancelWay,
    ::testing::Values(CancelCase{"Escape", "at 600 key escape\n"},
                      CancelCase{"Alt+F4", "at 600 key alt+f4\n"},
                      CancelCase{"the system menu's Close", "at 600 key alt+space\nat 700 key c\n"},
                      CancelCase{"Tab to Cancel and Space",
                                 "at 600 key alt+k\n" // back on the check box
                                 "at 610 key tab\nat 620 key tab\nat 630 key tab\n"
                                 "at 640 key tab\nat 650 key tab\nat 660 key space\n"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in such a name, so "Alt+F4"
        // becomes "AltF4". The names must still differ once the other characters are dropped.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (isalnum((unsigned char)*c))
                name += *c;
        return name;
    });

// ---------------------------------------------------------------------------------------------
// Help, and the failures a user can meet.

// Space presses the button that has the focus; after help it must be OK, which stores the
// defaults.
TEST(ConfigureMode, HelpThatCannotStartShowsAMessageThenOkHasTheFocus) {
    // No profile is written first, so the section and its fifteen keys, PWProtected and the
    // fourteen settings, all come from OK. The Enter at 600 answers the message box; had it
    // reached the dialog, the run would have ended and after.png would be missing.
    e2e::SaverRun run;
    e2e::RunResult result = run.Run("at 300 screenshot before.png\n"
                                    "at 400 key f1\n"
                                    "at 500 screenshot message.png\n"
                                    "at 600 key enter\n"
                                    "at 700 screenshot after.png\n"
                                    "at 800 key space\n",
                                    With(Screen, {"--fail", "WinHelp"}), {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), Section + "PWProtected=0\n" + DefaultKeys());
    e2e::Picture before = e2e::ReadPng(run.Path("before.png"));
    e2e::Picture message = e2e::ReadPng(run.Path("message.png"));
    e2e::Picture after = e2e::ReadPng(run.Path("after.png"));
    ASSERT_TRUE(before.Valid() && message.Valid() && after.Valid()) << result.output;
    EXPECT_NE(message.pixels, before.pixels) << "no message box";
    // No setting is touched between the two pictures, so the moved focus is what makes them
    // differ.
    EXPECT_NE(after.pixels, before.pixels) << "the focus did not move to OK";
}

// F1 is pressed in the pattern list, and the help hook climbs from there to the dialog before
// posting HelpMessage. The click on the caption brings the user back from help. Space then ends
// the dialog with the defaults stored only if the focus has gone to OK instead of back to the
// list.
TEST(ConfigureMode, FOneOpensHelpAndTheUserComesBackToOk) {
    e2e::SaverRun run;
    e2e::RunResult result = run.Run("at 300 key alt+n\n" // on the pattern list
                                    "at 400 key f1\n"
                                    "at 500 screenshot help.png\n"
                                    "at 600 click left 100 60\n" // the dialog's caption
                                    "at 700 key space\n",
                                    Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), Section + "PWProtected=0\n" + DefaultKeys());
    e2e::Picture help = e2e::ReadPng(run.Path("help.png"));
    ASSERT_TRUE(help.Valid()) << result.output;
    EXPECT_GT(help.Count(FieldWhite), 60000) << "no help window";
}

// Help open when Change Password opens, and closing Change Password quits it: everything help
// and Change Password covered is repainted, no piece of either is left beside the dialog or
// over its frame. The screen right of the dialog's buttons must be as a fresh dialog shows it.
TEST(ConfigureMode, ClosingChangePasswordWithHelpOpenLeavesNothingBehind) {
    // The larger screen leaves room beside the dialog for the help window. The click positions
    // below hold for the dialog's layout at this size and have to follow it when a control moves.
    const std::vector<std::string> large = {"--size", "1024x768"};
    e2e::SaverRun run;
    run.WriteControlIni(Section + "PWProtected=1\n");
    // Both runs share one profile and end with Escape, so the second starts from the same settings
    // as the first and its picture can be compared with this one.
    e2e::RunResult fresh =
        run.Run("at 500 screenshot fresh.png\nat 600 key escape\n", large, {"/c"});
    // Two orders are covered: first help is opened from inside Change Password, then from the main
    // dialog before Change Password opens over it. In both, the Cancel click closes Change
    // Password and makes help quit.
    e2e::RunResult result = run.Run("at 500 click left 287 443\n"  // Set Password...
                                    "at 1500 click left 340 213\n" // its Help: shown
                                    "at 2500 click left 340 184\n" // its Cancel: help quits
                                    "at 3500 click left 320 149\n" // the dialog's Help
                                    "at 4500 click left 287 443\n" // Set Password... again
                                    "at 5500 click left 340 184\n" // Cancel: help quits
                                    "at 6500 screenshot after.png\n"
                                    "at 6600 key escape\n",
                                    large, {"/c"});
    EXPECT_EQ(fresh.exitCode, 1) << fresh.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    e2e::Picture want = e2e::ReadPng(run.Path("fresh.png"));
    e2e::Picture got = e2e::ReadPng(run.Path("after.png"));
    ASSERT_TRUE(want.Valid() && got.Valid()) << result.output;
    // Pixels are compared by position, so pictures of different widths would make the loop below
    // meaningless.
    ASSERT_EQ(got.width, want.width);
    // Differences are counted, not stopped at the first, so a failure tells how much was left
    // behind. The loop covers the 664 columns from 360 to 1023; the buttons clicked above lie
    // further left, so a changed focus there does not count.
    int differing = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 360; x < got.width; ++x) // the dialog's right edge and frame, and beyond
            differing += got.At(x, y) != want.At(x, y);
    EXPECT_EQ(differing, 0);
}

// The second MakeProcInstance call is the one in RunConfigureDialog, which then returns 0 before
// any dialog is created. The number holds only while InstallHelpHook makes the one earlier call;
// another call before the dialog would shift it.
TEST(ConfigureMode, WithoutTheDialogsProcedureNothingShowsAndTheCodeIsZero) {
    e2e::SaverRun run;
    const std::string ini = Section + "Density1=9\n";
    run.WriteControlIni(ini);
    // The F1 hook's instance is made first, the dialog's second.
    e2e::RunResult result = run.Run("at 300 screenshot screen.png\nat 400 key escape\n",
                                    With(Screen, {"--fail", "MakeProcInstance:2"}), {"/c"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The program has ended before 300, so the screenshot is never taken.
    EXPECT_FALSE(Exists(run.Path("screen.png"))) << "the run went on after the entry";
    EXPECT_EQ(run.ReadControlIni(), ini);
}

// The first two MakeProcInstance calls serve the F1 hook and the configuration dialog, so the
// third is the one made for Set Password. The main dialog must survive that failure: it is still
// there for the second picture, and Escape ends it with the usual code 1.
TEST(ConfigureMode, SetPasswordWithoutItsProcedureDoesNothing) {
    e2e::SaverRun run;
    const std::string ini = Section + "PWProtected=1\n";
    run.WriteControlIni(ini);
    e2e::RunResult result = run.Run("at 300 screenshot before.png\n"
                                    "at 400 key alt+a\n"
                                    "at 500 screenshot after.png\n"
                                    "at 600 key escape\n",
                                    With(Screen, {"--fail", "MakeProcInstance:3"}), {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), ini);
    e2e::Picture before = e2e::ReadPng(run.Path("before.png"));
    e2e::Picture after = e2e::ReadPng(run.Path("after.png"));
    ASSERT_TRUE(before.Valid() && after.Valid()) << result.output;
    EXPECT_GT(after.Count(DialogFace), 80000);
    // A second dialog would add a large area of the window colour; the 2000 pixels of slack allow
    // for small changes such as the moved focus.
    EXPECT_LT(after.Count(DialogFace), before.Count(DialogFace) + 2000)
        << "a second dialog came up";
}

// ---------------------------------------------------------------------------------------------
// The round trip: the saver run after the dialog shows exactly the sand of the settings the
// dialog stored, pixel for pixel the same as with those settings written by hand.

e2e::Picture SaverPicture(e2e::SaverRun& run) {
    // Both callers get the same plain desktop and the same clock start, so the settings in the
    // run's own profile are what can make their pictures differ. The key at 3100 ends the saver
    // without a password dialog because protection is off in both profiles. The caller checks that
    // the picture is valid.
    std::string desktop = run.WritePlainDesktop(640, 480, 0x336699);
    e2e::RunResult result = run.Run("at 3000 screenshot sand.png\nat 3100 key space\n",
                                    {"--desktop", desktop, "--clock-start", "4242"}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return e2e::ReadPng(run.Path("sand.png"));
}

// Three tabs lead from one sand's density to the next, by way of its speed and colour button. End
// and Home take a speed to its limits, 10 and 1, and End in the pattern list selects its last
// entry, style 4.
TEST(ConfigureMode, TheSaverShowsWhatTheDialogStored) {
    e2e::SaverRun configured;
    e2e::RunResult result = configured.Run("at 300 type 25\n" // Density 1
                                           "at 310 key tab\n" // Speed 1
                                           "at 320 key end\n" // 10
                                           "at 330 key tab\nat 340 key tab\n"
                                           "at 350 type 0\n" // Density 2
                                           "at 360 key tab\nat 370 key tab\nat 380 key tab\n"
                                           "at 390 type 0\n" // Density 3
                                           "at 400 key tab\nat 410 key tab\nat 420 key tab\n"
                                           "at 430 type 5\n"    // Density 4
                                           "at 440 key tab\n"   // Speed 4
                                           "at 450 key home\n"  // 1
                                           "at 452 key alt+r\n" // 4th Sand's Color...
                                           "at 454 key right\n" // from pale yellow
                                           "at 456 key space\n" // to pale green-yellow
                                           "at 458 key enter\n"
                                           "at 460 key alt+n\n" // Sand Patterns
                                           "at 470 key end\n"   // Wide Sources
                                           "at 500 key enter\n",
                                           Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // Color4 has changed from 8454143 to 8454080, that is from 0x80FFFF to 0x80FFC0: only the red
    // part has dropped, from 255 to 192.
    const std::string stored = Section + "PWProtected=0\n"
                                         "Color1=0\nColor2=4227200\nColor3=33023\nColor4=8454080\n"
                                         "Speed1=10\nSpeed2=5\nSpeed3=5\nSpeed4=1\n"
                                         "Density1=25\nDensity2=0\nDensity3=0\nDensity4=5\n"
                                         "EraseBackground=0\nStyle=4\n";
    EXPECT_EQ(configured.ReadControlIni(), stored);
    e2e::Picture fromDialog = SaverPicture(configured);

    e2e::SaverRun byHand;
    // Only the values that differ from the defaults are written, and in another order. Equal
    // pictures thus also show that LoadSettings fills missing keys with the values OK writes out
    // in full.
    byHand.WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=10\nDensity2=0\n"
                           "Density3=0\nDensity4=5\nSpeed4=1\nStyle=4\nColor4=8454080\n");
    e2e::Picture fromHand = SaverPicture(byHand);
    ASSERT_TRUE(fromDialog.Valid() && fromHand.Valid());
    EXPECT_EQ(fromDialog.pixels, fromHand.pixels);
    // EraseBackground is 0, so there is no black field, and the desktop is 0x336699; the black
    // pixels are therefore sand.
    EXPECT_GT(fromDialog.Count(0x000000), 1000) << "the black sand of sand 1";
    EXPECT_GT(fromDialog.Count(0xC0FF80), 100) << "sand 4 in the colour picked for it";
    // Density 0 removes a sand altogether, so the default colour of sand 2 may not appear even
    // once.
    EXPECT_EQ(fromDialog.Count(0x808040), 0) << "sand 2 is left out";
}

// Confirmed in the chooser, a colour is stored by OK only; a cancelled chooser changes nothing.
TEST(ConfigureMode, ColoursAreStoredByOkOnly) {
    // Three runs use the same profile, and their order matters. Each starts with red stored, from
    // which one step right in the chooser reaches orange; only the last run stores orange, so it
    // has to come last.
    e2e::SaverRun run;
    const std::string ini = Section + "Color1=255\n";
    run.WriteControlIni(ini);
    const char pickRed[] = "at 300 key alt+c\n" // 1st Sand's Color..., on red
                           "at 310 key right\n" // orange
                           "at 320 key space\n"
                           "at 330 screenshot chooser.png\n"
                           "at 340 key enter\n";
    e2e::RunResult result = run.Run(std::string(pickRed) + "at 400 key escape\n", Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(run.ReadControlIni(), ini) << "a confirmed colour, then Cancel";
    e2e::Picture chooser = e2e::ReadPng(run.Path("chooser.png"));
    ASSERT_TRUE(chooser.Valid()) << result.output;
    EXPECT_GT(chooser.Count(0xFF8000), 100) << "the orange box in the chooser";

    // Escape closes the chooser alone and the dialog stays up. Alt+N then moves the focus off the
    // colour button to the pattern list, from where Enter means OK.
    result = run.Run("at 300 key alt+c\nat 310 key right\nat 320 key space\n"
                     "at 330 key escape\n"                   // the chooser cancelled
                     "at 400 key alt+n\nat 410 key enter\n", // OK
                     Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // This OK has added the other keys to the file, so only the one line is looked for. The line
    // break in the search text keeps a longer number that begins with 255 from matching.
    EXPECT_NE(run.ReadControlIni().find("Color1=255\n"), std::string::npos) << run.ReadControlIni();

    result = run.Run(std::string(pickRed) + "at 400 key alt+n\nat 410 key enter\n", Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(run.ReadControlIni().find("Color1=33023\n"), std::string::npos)
        << run.ReadControlIni();
}

// The stored style's entry is selected in the list's own position: the open list of a stored 2
// looks exactly like that of a stored 0 moved two entries down.
TEST(ConfigureMode, AStoredStyleTwoIsTheThirdEntry) {
    // Each call uses a fresh run and returns the pixels with the list open. Two Escapes are needed
    // at the end, the first for the open list and the second for the dialog.
    auto openList = [](const std::string& stored, const std::string& moves) {
        e2e::SaverRun run;
        run.WriteControlIni(Section + stored);
        e2e::RunResult result = run.Run("at 300 key alt+n\n" + moves +
                                            "at 400 key alt+down\n"
                                            "at 500 screenshot list.png\n"
                                            "at 600 key escape\nat 700 key escape\n",
                                        Screen, {"/c"});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        return e2e::ReadPng(run.Path("list.png")).pixels;
    };
    std::vector<uint32_t> storedTwo = openList("Style=2\n", "");
    std::vector<uint32_t> movedTwo = openList("Style=0\n", "at 310 key down\nat 320 key down\n");
    std::vector<uint32_t> storedZero = openList("Style=0\n", "");
    // Two failed screenshots would both be empty and compare equal, so an empty one is ruled out
    // first.
    ASSERT_FALSE(storedTwo.empty());
    EXPECT_EQ(storedTwo, movedTwo);
    // Shows that the selected entry is visible in the picture at all; otherwise the equality above
    // would prove nothing.
    EXPECT_NE(storedTwo, storedZero);
}

// Covers the way from the dialog to the saver through the shared profile: the first run stores
// mode and password, the second has to ask for it. The password is typed as Sesame, sesame and
// SESAME, so the test also requires that letter case makes no difference.
TEST(ConfigureMode, ThePasswordSetInTheDialogProtectsTheNextSaver) {
    e2e::SaverRun run;
    e2e::RunResult result = run.Run("at 300 key alt+w\n"   // Password Options
                                    "at 310 key down\n"    // Saver Password
                                    "at 320 key alt+a\n"   // Set Password...
                                    "at 410 type Sesame\n" // no old password: on New
                                    "at 420 key tab\n"
                                    "at 430 type sesame\n"
                                    "at 440 key enter\n"
                                    "at 500 key tab\n" // from Set Password to OK
                                    "at 510 key space\n",
                                    Screen, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const std::string ini = run.ReadControlIni();
    EXPECT_NE(ini.find("PWProtected=1\n"), std::string::npos) << ini;
    // The leading line break ties the match to the start of a line, so a key that merely ends in
    // Password does not count. The stored value itself is not examined.
    EXPECT_NE(ini.find("\nPassword="), std::string::npos) << ini;

    // With a non-zero mode stored, the key at 500 has to bring up the password dialog instead of
    // ending the saver, so the run is still there for the picture at 700. After the right password
    // it must be over before 1500.
    result = run.Run("at 500 key a\n"
                     "at 700 screenshot asked.png\n"
                     "at 800 type SESAME\n"
                     "at 900 key enter\n"
                     "at 1500 screenshot still-running.png\n",
                     {}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Exists(run.Path("asked.png"))) << "the key alone ended the saver";
    EXPECT_FALSE(Exists(run.Path("still-running.png"))) << "the password did not end it";
}

} // namespace

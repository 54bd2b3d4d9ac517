// The configuration dialog through the dialog manager, run as configuration mode runs it: what
// it shows for the stored settings, what OK stores and what the ways of cancelling leave alone.
#include "tests/settings/configure_dialog_fixture.h"

#include "password/encoding.h"
#include "platform/commdlg/colour_grid.h"
#include "platform/help/help_window.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/tovrik2/stand_in.h"
#include "resources/resource_ids.h"
#include "settings/configure_dialog.h"

#include <ostream>
#include <string>

namespace {

// Heads the stored and expected settings texts. Several tests compare the whole of control.ini, so
// the section name has to match the loaded one letter for letter, and the newline has to stay.
const std::string Section = "[ScreenSaver.Orv Grainfall]\n";

// ---------------------------------------------------------------------------------------------
// The protection list and Set Password, for each stored mode with and without a network.

struct ProtectionCase {
    const char* name;
    const char* stored; // the settings section's lines
    // Whether the support library says a network is there, which decides if the list gets its
    // third entry. The answer has to be set before the dialog is run.
    bool network;
    // Length of the protection list: 2 without a network, 3 with one.
    int16_t entries;
    int16_t selected; // -1: none
    // True in just the rows whose selection is 1, Saver Password. The network's own mode leaves
    // the button disabled, as does an empty selection.
    bool setPasswordEnabled;
    // Can differ from the stored mode: a stored 2 without a network comes back as 1.
    const char* afterOk; // the section's PWProtected line once OK is pressed
};

// GoogleTest finds this by argument type and prints the case's name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ProtectionCase& c, std::ostream* os) {
    *os << c.name;
}

class ProtectionList : public ConfigureDialogTest,
                       public ::testing::WithParamInterface<ProtectionCase> {};

// The steps are queued with At before RunEntry, because RunEntry runs the dialog and hands back
// its code only after the dialog has closed. So each run needs a step that dismisses the dialog,
// here the Enter at the end.
TEST_P(ProtectionList, ShowsTheStoredModeAndOkHandsTheSelectionOn) {
    const ProtectionCase& c = GetParam();
    WriteControlIni(Section + c.stored);
    platform::SetSupportNetworkAvailable(c.network);
    At(50, [&] {
        // ASSERT leaves just this step, not the test. Without a dialog the reads below would have
        // no controls to ask.
        ASSERT_NE(Dialog(), 0);
        EXPECT_EQ(ListCount(ID_PROTECTION), c.entries);
        EXPECT_EQ(ListText(ID_PROTECTION, 0), "No Password");
        EXPECT_EQ(ListText(ID_PROTECTION, 1), "Saver Password");
        // Without a network index 2 is past the end of the list, so its text is read only in the
        // rows with three entries.
        if (c.network) {
            EXPECT_EQ(ListText(ID_PROTECTION, 2), "Network Password");
        }
        EXPECT_EQ(ListSelection(ID_PROTECTION), c.selected);
        EXPECT_EQ(IsWindowEnabled(Item(ID_SETPASSWORD)) != 0, c.setPasswordEnabled);
        Keys(0, "enter");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_FALSE(IsWindow(Dialog()));
    // The newline at the end makes this match the whole value: "PWProtected=1\n" is not found in a
    // line that says 10.
    EXPECT_NE(ReadControlIni().find(std::string("PWProtected=") + c.afterOk + "\n"),
              std::string::npos)
        << ReadControlIni();
}

// The mode is also the list index where such an entry exists. Take the stored 2: with a network it
// selects index 2 and OK writes 2 again; without one it falls back to index 1, enables Set
// Password, and a plain OK rewrites the file to 1. With nothing stored, index 0 is selected and OK
// still writes a 0.
const ProtectionCase ProtectionCases[] = {
    {"nothing stored", "", false, 2, 0, false, "0"},
    {"0", "PWProtected=0\n", false, 2, 0, false, "0"},
    {"1", "PWProtected=1\n", false, 2, 1, true, "1"},
    {"2 without a network", "PWProtected=2\n", false, 2, 1, true, "1"},
    {"0 with a network", "PWProtected=0\n", true, 3, 0, false, "0"},
    {"1 with a network", "PWProtected=1\n", true, 3, 1, true, "1"},
    {"2 with a network", "PWProtected=2\n", true, 3, 2, false, "2"},
    // No entry: nothing selected, and OK hands -1 on, which stores nothing.
    {"3", "PWProtected=3\n", false, 2, -1, false, "3"},
    {"3 with a network", "PWProtected=3\n", true, 3, -1, false, "3"},
};

INSTANTIATE_TEST_SUITE_P(Modes, ProtectionList, ::testing::ValuesIn(ProtectionCases));

// With the network entry present there are two ways to have the button disabled, index 0 and index
// 2, and both are visited.
TEST_F(ConfigureDialogTest, PickingSaverPasswordAloneEnablesSetPassword) {
    platform::SetSupportNetworkAvailable(true);
    At(50, [&] {
        HWND list = Item(ID_PROTECTION);
        // Each pick flips the button: on, off, on, off. Ending on 0 leaves it disabled, which the
        // check of the other notifications below relies on.
        const struct {
            int16_t index;
            bool enabled;
        } picks[] = {{1, true}, {2, false}, {1, true}, {0, false}};
        for (const auto& p : picks) {
            // CB_SETCURSEL moves the selection without notifying the parent, so the CBN_SELCHANGE
            // a user's pick would cause is sent by hand on the next line.
            SendMessage(list, CB_SETCURSEL, (WPARAM)p.index, 0);
            // The 16-bit layout of WM_COMMAND: the control's id in wParam, its window in the low
            // word of lParam and the notification code in the high word.
            SendMessage(Dialog(), WM_COMMAND, ID_PROTECTION, MAKELPARAM(list, CBN_SELCHANGE));
            EXPECT_EQ(IsWindowEnabled(Item(ID_SETPASSWORD)) != 0, p.enabled) << p.index;
        }
        // Other notifications leave the button alone.
        SendMessage(list, CB_SETCURSEL, 1, 0);
        // Saver Password is selected at this point but the button is still disabled from the pick
        // of 0. A handler that looked at the selection on any notification would enable it.
        SendMessage(Dialog(), WM_COMMAND, ID_PROTECTION, MAKELPARAM(list, CBN_DROPDOWN));
        EXPECT_FALSE(IsWindowEnabled(Item(ID_SETPASSWORD)));
        Keys(0, "escape");
    });
    // Escape gives the same code as OK, so the code does not tell whether settings were stored.
    EXPECT_EQ(RunEntry("/c"), 1);
}

// ---------------------------------------------------------------------------------------------
// The loaded settings in the controls.

TEST_F(ConfigureDialogTest, ShowsTheLoadedSettings) {
    // Holds both ends of each range (densities 0 and 25, speeds 1 and 10) and one value outside
    // each: Density4=30 and Speed3=0.
    const std::string ini = Section + "Density1=0\nDensity2=25\nDensity3=7\nDensity4=30\n"
                                      "Speed1=1\nSpeed2=10\nSpeed3=0\nSpeed4=8\n"
                                      "EraseBackground=1\nStyle=2\n";
    WriteControlIni(ini);
    At(50, [&] {
        char caption[40] = "";
        GetWindowText(Dialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Orv Grainfall");
        EXPECT_TRUE(IsWindowVisible(Dialog()));
        // The two values outside their ranges come up as defaults: density 30 is over 25 and shows
        // 12, speed 0 is under 1 and shows 5. The others appear as stored.
        const int16_t densities[] = {0, 25, 7, 12}, speeds[] = {1, 10, 5, 8};
        for (int16_t n = 0; n < 4; ++n) {
            // Counts on the four density ids being consecutive, and the four speed ids likewise.
            // Renumbering them in the resources would send these reads to other controls.
            EXPECT_EQ(SpinValue(ID_DENSITY1 + n), densities[n]) << "density " << n + 1;
            EXPECT_EQ(SpinValue(ID_SPEED1 + n), speeds[n]) << "speed " << n + 1;
        }
        EXPECT_EQ(SendDlgItemMessage(Dialog(), ID_ERASE, BM_GETCHECK, 0, 0), 1);
        const char* patterns[] = {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"};
        ASSERT_EQ(ListCount(ID_PATTERN), 5);
        for (int16_t i = 0; i < 5; ++i)
            EXPECT_EQ(ListText(ID_PATTERN, i), patterns[i]);
        EXPECT_EQ(ListSelection(ID_PATTERN), 2) << "Style 2 is Streams, third in the list";
        EXPECT_EQ(GetFocus(), Item(ID_DENSITY1));
        EXPECT_EQ(platform::SupportAttachedFor(Dialog()), 1) << "attached as a dialog";
        EXPECT_EQ(platform::SupportDialogModeOf(Dialog()), 0) << "only when attaching says 2";

        // The spins hold the ranges of their settings.
        const struct {
            // `set` is pushed into the spin and `reads` is what it then holds. A spin moves a
            // value outside its range to the nearer end, so 26 becomes 25, while loading replaces
            // the same 26 with the default 12.
            int16_t id, set, reads;
        } ranges[] = {
            {ID_DENSITY2, 26, 25}, {ID_DENSITY3, -1, 0}, {ID_SPEED1, 11, 10}, {ID_SPEED4, 0, 1}};
        for (const auto& r : ranges) {
            SendDlgItemMessage(Dialog(), r.id, SPIN_SETVALUE, (WPARAM)r.set, 0);
            EXPECT_EQ(SpinValue(r.id), r.reads) << r.id;
        }
        Keys(0, "escape");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    // The comparison also shows that the out-of-range Density4=30 and Speed3=0 stay in the file as
    // they were: replacing them with defaults on load does not write them back.
    EXPECT_EQ(ReadControlIni(), ini) << "Escape writes nothing";
}

TEST_F(ConfigureDialogTest, AnAttachAnsweringTwoPutsTheDialogInTheLibrarysMode) {
    // Set before the run because the dialog attaches while it is coming up. Any later and the
    // answer would not be seen.
    platform::SetSupportAttachAnswer(2);
    At(50, [&] {
        EXPECT_EQ(platform::SupportDialogModeOf(Dialog()), 2);
        Keys(0, "escape");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    // The fixture's dialog handle is still used after the dialog has gone: -1 is the reading for a
    // window that is no longer attached, against 1 while it was.
    EXPECT_EQ(platform::SupportAttachedFor(Dialog()), -1) << "detached on Cancel";
}

TEST_F(ConfigureDialogTest, StyleTwoSavedUnchangedIsWrittenAsTwo) {
    WriteControlIni(Section + "Style=2\n");
    At(50, [&] { Keys(0, "enter"); });
    EXPECT_EQ(RunEntry("/c"), 1);
    // The newlines on both sides tie the match to a whole line, so neither a longer key ending in
    // Style nor a longer value can satisfy it.
    EXPECT_NE(ReadControlIni().find("\nStyle=2\n"), std::string::npos) << ReadControlIni();
}

// ---------------------------------------------------------------------------------------------
// OK stores everything; every way of cancelling stores nothing.

TEST_F(ConfigureDialogTest, OkWritesTheProtectionThenAllFourteenKeys) {
    // Color2 and PWProtected are already in the section, and another section comes before it. That
    // lets the result show which lines are changed in place, which are added and which are left
    // alone.
    WriteControlIni("[Desktop]\nWallpaper=sand.bmp\n" + Section + "Color2=255\nPWProtected=0\n");
    // Each key depends on the focus the one before it left. Changing the tab order, a mnemonic or
    // the first control would send the rest of the input to the wrong place.
    At(50, [&] {
        // Typing replaces the value that was there: 12 becomes 9, not 129.
        TypeText(0, "9"); // Density 1, which has the focus
        Keys(0, "tab");   // Speed 1
        Keys(0, "up");    // 5 to 6
        Keys(0, "up");    // to 7
        Keys(0, "alt+k"); // Erase background
        Keys(0, "alt+n"); // Sand Patterns
        Keys(0, "end");   // Wide Sources
        Keys(0, "alt+w"); // Password Options
        Keys(0, "down");  // Saver Password
    });
    // A later step does the checking, so that the input queued above has gone through the dialog's
    // message loop before the controls are read.
    At(100, [&] {
        EXPECT_EQ(SpinValue(ID_DENSITY1), 9);
        EXPECT_EQ(SpinValue(ID_SPEED1), 7);
        EXPECT_EQ(ListSelection(ID_PATTERN), 4);
        EXPECT_EQ(ListSelection(ID_PROTECTION), 1);
        EXPECT_TRUE(IsWindowEnabled(Item(ID_SETPASSWORD)));
        Keys(0, "enter");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    // Keys already in the section keep their place, so Color2 stays first and PWProtected turns
    // from 0 to 1 where it stood. The missing keys follow in the order they are written: colours,
    // speeds, densities, erase, style. Color2 keeps its stored 255, not the default, because OK
    // writes what was loaded unless the user changed it.
    EXPECT_EQ(ReadControlIni(), "[Desktop]\nWallpaper=sand.bmp\n" + Section +
                                    "Color2=255\nPWProtected=1\n"
                                    "Color1=0\nColor3=33023\nColor4=8454143\n"
                                    "Speed1=7\nSpeed2=5\nSpeed3=5\nSpeed4=5\n"
                                    "Density1=9\nDensity2=12\nDensity3=12\nDensity4=12\n"
                                    "EraseBackground=1\nStyle=4\n");
    EXPECT_FALSE(platform::IsSupportAttached(Dialog())) << "detached before the dialog ended";
}

TEST_F(ConfigureDialogTest, IntoAnEmptyProfileTheProtectionComesFirst) {
    At(50, [&] { Keys(0, "enter"); });
    // An empty command line brings up the configuration as well; it differs from "/c" in the
    // dialog's owner, not in what OK stores.
    EXPECT_EQ(RunEntry(""), 1);
    // In an empty file the order of the lines is the order of the writes, so this pins down that
    // the protection goes out before the fourteen settings. The untouched controls write the
    // defaults out in full.
    EXPECT_EQ(ReadControlIni(), Section + "PWProtected=0\n"
                                          "Color1=0\nColor2=4227200\nColor3=33023\nColor4=8454143\n"
                                          "Speed1=5\nSpeed2=5\nSpeed3=5\nSpeed4=5\n"
                                          "Density1=12\nDensity2=12\nDensity3=12\nDensity4=12\n"
                                          "EraseBackground=0\nStyle=0\n");
}

// A new way has to be added in four places: here, in the names of PrintTo at the same position, in
// the switch of CancelWay and in the list of instantiated values.
enum class Cancelling { CancelButton, Escape, AltF4, SystemMenuClose };

void PrintTo(Cancelling c, std::ostream* os) {
    // Indexed by the enumerator's value, so the names keep the order of the enum. A value without
    // a name would read past the end.
    const char* names[] = {"the Cancel button", "Escape", "Alt+F4", "the system menu's Close"};
    *os << names[(int)c];
}

// Turns the parameter into real user input, so that each way goes through the dialog's own
// handling instead of a message sent straight to it.
class CancelWay : public ConfigureDialogTest, public ::testing::WithParamInterface<Cancelling> {
  protected:
    void Cancel() {
        switch (GetParam()) {
        // The braces give `p` a scope of its own; without them the later case labels would jump
        // over its initialisation and the switch would not compile.
        case Cancelling::CancelButton: {
            POINT p = CentreOf(IDCANCEL);
            Click(0, p.x, p.y);
            break;
        }
        case Cancelling::Escape: Keys(0, "escape"); break;
        case Cancelling::AltF4: Keys(0, "alt+f4"); break;
        case Cancelling::SystemMenuClose:
            Keys(0, "alt+space");
            // The delay of 10 lets the system menu open first, so that the letter picks Close from
            // the menu and does not reach the dialog.
            TypeText(10, "c");
            break;
        }
    }
};

TEST_P(CancelWay, WritesNothing) {
    // Differs from what the user enters below in three settings: density 3 against 20, erase 0
    // against 1, protection 1 against 0. A write of any of them would change the file.
    const std::string ini = Section + "Density1=3\nEraseBackground=0\nPWProtected=1\n";
    WriteControlIni(ini);
    At(50, [&] {
        TypeText(0, "20"); // Density 1
        Keys(0, "alt+k");  // Erase background
        Keys(0, "alt+w");  // Password Options
        Keys(0, "up");     // No Password
    });
    At(100, [&] {
        // Makes sure the edits reached the controls. If they had not, an unchanged file at the end
        // would prove nothing about cancelling.
        EXPECT_EQ(SpinValue(ID_DENSITY1), 20);
        EXPECT_EQ(ListSelection(ID_PROTECTION), 0);
        Cancel();
    });
    At(300, [&] { EXPECT_FALSE(IsWindow(Dialog())) << "the dialog is still there"; });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_FALSE(IsWindow(Dialog()));
    EXPECT_FALSE(platform::IsSupportAttached(Dialog()));
    EXPECT_EQ(ReadControlIni(), ini);
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelWay,
                         ::testing::Values(Cancelling::CancelButton, Cancelling::Escape,
                                           Cancelling::AltF4, Cancelling::SystemMenuClose));

// ---------------------------------------------------------------------------------------------
// Colours: the chooser opens on the sand's colour with the dialog's custom colours; a confirmed
// colour is kept until OK stores it or the dialog is cancelled.

// The chooser's colour grids, in the order of its template.
std::vector<HWND> ColourGrids(HWND chooser) {
    // Walks the chooser's children from the first to the last and keeps those of the grid class.
    // The order matters to callers: the basic colours come at index 0 and the custom ones at index
    // 1.
    std::vector<HWND> grids;
    for (HWND child = GetWindow(chooser, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassName(child, name, sizeof name);
        if (std::string(name) == platform::kColourGridClass)
            grids.push_back(child);
    }
    return grids;
}

// The colour chosen in the chooser: the chosen box of whichever grid has one.
COLORREF ChosenColour(HWND chooser) {
    // A grid without a chosen box answers with a negative index and is passed over, so the result
    // comes from the first grid that has one.
    for (HWND grid : ColourGrids(chooser)) {
        LRESULT box = SendMessage(grid, platform::CGM_GETSELECTION, 0, 0);
        if (box >= 0)
            return (COLORREF)SendMessage(grid, platform::CGM_GETCOLOR, (WPARAM)box, 0);
    }
    // Cannot equal a colour made by RGB, whose top byte is zero, so a chooser with nothing chosen
    // fails the comparison instead of passing as black or white.
    return 0xFFFFFFFFu;
}

// The colour of the box to the right of the chosen one, where Right then Space goes.
COLORREF ColourRightOfChosen(HWND chooser) {
    // Has to be asked before the keys are sent, since Right then Space moves the choice. It takes
    // the next index as it is, so the chosen box must not be the last one.
    for (HWND grid : ColourGrids(chooser)) {
        LRESULT box = SendMessage(grid, platform::CGM_GETSELECTION, 0, 0);
        if (box >= 0)
            return (COLORREF)SendMessage(grid, platform::CGM_GETCOLOR, (WPARAM)(box + 1), 0);
    }
    return 0xFFFFFFFFu;
}

class ColourChoice : public ConfigureDialogTest {
  protected:
    // The chooser that is up, owned by the dialog.
    HWND Chooser() {
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. The handle comes back even after a failure, and the caller's checks
        // then go on with the wrong window.
        HWND chooser = GetActiveWindow();
        EXPECT_NE(chooser, Dialog()) << "no chooser came up";
        EXPECT_EQ((HWND)GetWindowWord(chooser, GWW_HWNDPARENT), Dialog());
        return chooser;
    }
    // Clicks because the focus may be on a colour button after a chooser, where Enter would press
    // that button again and not OK.
    void ClickOk() {
        POINT p = CentreOf(IDOK);
        Click(0, p.x, p.y);
    }
    // `sand` counts from 1 like the keys in the file. The colour is written as a signed decimal:
    // ColorLine(3, 33023) gives "Color3=33023", and 0xFFFFFFFF would give -1.
    std::string ColorLine(int sand, COLORREF colour) {
        return "Color" + std::to_string(sand) + "=" + std::to_string((LONG)colour) + "\n";
    }
};

TEST_F(ColourChoice, AConfirmedColourOpensTheNextChooserAndOkStoresIt) {
    // Marks one custom colour so that the chooser's fourth custom box can be recognised; indexes
    // in the array and in the grid both start at 0.
    CustomColors[3] = RGB(9, 8, 7);
    // Filled in at step 80 and used at step 150 and after the run. The steps capture it by
    // reference, which holds because it outlives RunEntry.
    COLORREF picked = 0;
    At(50, [&] { Keys(0, "alt+c"); }); // 1st Sand's Color...
    At(80, [&] {
        HWND chooser = Chooser();
        EXPECT_EQ(ChosenColour(chooser), RGB(0, 0, 0)) << "opens on the sand's colour";
        std::vector<HWND> grids = ColourGrids(chooser);
        // Guards the uses of grids[1] below: with fewer grids the index would be out of range.
        ASSERT_EQ(grids.size(), 2u);
        EXPECT_EQ((COLORREF)SendMessage(grids[1], platform::CGM_GETCOLOR, 3, 0), RGB(9, 8, 7))
            << "the custom boxes are CustomColors";
        EXPECT_EQ((COLORREF)SendMessage(grids[1], platform::CGM_GETCOLOR, 0, 0), RGB(0, 0, 0));
        // Noted before the keys go out, while the chosen box is still the black one the chooser
        // opened on.
        picked = ColourRightOfChosen(chooser);
        // Right only moves to the neighbouring box, Space chooses it and Enter confirms the
        // chooser.
        Keys(0, "right");
        Keys(0, "space");
        Keys(0, "enter");
    });
    At(120, [&] {
        EXPECT_EQ(GetActiveWindow(), Dialog());
        EXPECT_EQ(GetFocus(), Item(ID_COLOR1)) << "back on the button after the chooser";
        Keys(0, "alt+c");
    });
    At(150, [&] {
        EXPECT_EQ(ChosenColour(Chooser()), picked) << "the kept colour";
        // Cancelling this second chooser must not undo the first one's colour: OK at 200 still
        // stores `picked`.
        Keys(0, "escape");
    });
    At(200, [&] { ClickOk(); });
    EXPECT_EQ(RunEntry("/c"), 1);
    // If the neighbouring box were black too, the checks above and below could pass without a
    // colour having been changed.
    EXPECT_NE(picked, RGB(0, 0, 0));
    EXPECT_NE(ReadControlIni().find(ColorLine(1, picked)), std::string::npos) << ReadControlIni();
    EXPECT_EQ(CustomColors[3], RGB(9, 8, 7));
}

TEST_F(ColourChoice, AConfirmedColourThenCancelStoresNothing) {
    const std::string ini = Section + "Color2=255\n";
    WriteControlIni(ini);
    At(50, [&] { Keys(0, "alt+o"); }); // 2nd Sand's Color...
    At(80, [&] {
        // The stored 255 is red, since a COLORREF keeps red in its lowest byte.
        EXPECT_EQ(ChosenColour(Chooser()), RGB(255, 0, 0));
        Keys(0, "right");
        Keys(0, "space");
        Keys(0, "enter");
    });
    // This Escape goes to the configuration dialog: the chooser was closed by the Enter of the
    // step before. The confirmed colour is lost with the dialog.
    At(120, [&] { Keys(0, "escape"); });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), ini);
}

TEST_F(ColourChoice, ACancelledOrFailedChooserKeepsTheColour) {
    At(50, [&] { Keys(0, "alt+l"); }); // 3rd Sand's Color...
    At(80, [&] {
        // With an empty profile the third sand has its default, 33023, which is also what has to
        // be there after the cancelled choice.
        EXPECT_EQ(ChosenColour(Chooser()), (COLORREF)33023);
        Keys(0, "right");
        Keys(0, "space");
        // The Space has already chosen another box, so this shows that a choice made in the
        // chooser counts only when the chooser is confirmed.
        Keys(0, "escape");
    });
    At(120, [&] {
        EXPECT_EQ(GetFocus(), Item(ID_COLOR3)) << "back on the button after a cancelled chooser";
        Keys(0, "alt+l");
    });
    At(150, [&] {
        EXPECT_EQ(ChosenColour(Chooser()), (COLORREF)33023) << "the colour as it was";
        Keys(0, "escape");
    });
    At(200, [&] {
        // The count covers the calls made so far, so adding 1 picks out the very next call. The
        // two choosers opened earlier in this test are already in it.
        platform::FailNthCall("ChooseColor", platform::CallCount("ChooseColor") + 1);
        SetFocus(Item(ID_DENSITY1));
        Keys(0, "alt+r"); // 4th Sand's Color...: the chooser cannot come up
    });
    At(250, [&] {
        EXPECT_EQ(GetActiveWindow(), Dialog());
        EXPECT_EQ(GetFocus(), Item(ID_COLOR4)) << "the library is told all the same";
        ClickOk();
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_NE(ReadControlIni().find(ColorLine(3, 33023)), std::string::npos) << ReadControlIni();
    EXPECT_NE(ReadControlIni().find(ColorLine(4, 8454143)), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Help: the button and F1 anywhere open the dialog's topic, then OK has the focus.

const uint32_t ConfigureTopic = 1040;

// The dialog's focus once the user comes back to it from the help window.
HWND FocusBackInDialog(HWND dialog) {
    // While help is open it is the active window, and GetFocus would not give a control of the
    // dialog. Activating the dialog makes it restore its own focus. It also stays active
    // afterwards, so keys sent next go to it.
    SetActiveWindow(dialog);
    return GetFocus();
}

TEST_F(ConfigureDialogTest, FOneOnAnyControlOpensTheTopicAndLeavesTheFocusOnOk) {
    // One control of each kind, plus Cancel and the Help button, which must show help on F1
    // without doing their own work.
    const int16_t controls[] = {ID_DENSITY1, ID_SPEED3,     ID_COLOR2, ID_ERASE,
                                ID_PATTERN,  ID_PROTECTION, IDCANCEL,  ID_HELP};
    // Each control gets a slot of 50: F1 at its start, the checks 20 later. Eight controls take
    // the starts 50 to 400, so `when` is 450 after the loop and the click on the button follows at
    // 450 and 470.
    uint32_t when = 50;
    for (int16_t id : controls) {
        // `id` is captured by value because the steps run inside RunEntry, after the loop variable
        // has gone.
        At(when, [&, id] {
            // Closes the help of the round before; otherwise the check for a help window could
            // pass on the old one.
            platform::help::CloseHelpWindow();
            SetActiveWindow(Dialog());
            SetFocus(Item(id));
            Keys(0, "f1");
        });
        At(when + 20, [&, id] {
            EXPECT_NE(platform::help::HelpWindow(), 0) << "F1 on " << id;
            EXPECT_EQ(platform::help::HelpWindowTopic(), ConfigureTopic) << "F1 on " << id;
            EXPECT_EQ(FocusBackInDialog(Dialog()), Item(IDOK)) << "F1 on " << id;
        });
        when += 50;
    }
    At(when, [&] {
        // The button itself, clicked.
        platform::help::CloseHelpWindow();
        SetActiveWindow(Dialog());
        SetFocus(Item(ID_DENSITY2));
        POINT p = CentreOf(ID_HELP);
        Click(0, p.x, p.y);
    });
    At(when + 20, [&] {
        EXPECT_EQ(platform::help::HelpWindowTopic(), ConfigureTopic);
        EXPECT_EQ(FocusBackInDialog(Dialog()), Item(IDOK));
        Keys(0, "escape");
    });
    // Written after the steps are queued but still before RunEntry, which is when the settings are
    // loaded.
    const std::string ini = Section + "Density1=4\n";
    WriteControlIni(ini);
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), ini) << "help stores nothing";
}

TEST_F(ConfigureDialogTest, WithoutAHelpMessageFOneDoesNothing) {
    // Arranged before RunEntry because the message is registered during the run. Only the next
    // registration fails.
    platform::FailNthCall("RegisterWindowMessage",
                          platform::CallCount("RegisterWindowMessage") + 1);
    At(50, [&] { Keys(0, "f1"); });
    At(100, [&] {
        EXPECT_EQ(platform::help::HelpWindow(), 0);
        // The focus has not moved to OK, which it does whenever help was asked for, even if help
        // could not start.
        EXPECT_EQ(GetFocus(), Item(ID_DENSITY1));
        Keys(0, "escape");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
}

// The child of `box` whose text is `text`, 0 when there is none.
HWND ChildWithText(HWND box, const char* text) {
    // Compares whole texts of the direct children. A text of 256 characters or more is cut by the
    // buffer and would not match.
    for (HWND child = GetWindow(box, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
        char buffer[256] = "";
        GetWindowText(child, buffer, sizeof buffer);
        if (std::string(buffer) == text)
            return child;
    }
    return 0;
}

TEST_F(ConfigureDialogTest, HelpThatCannotStartSaysSoThenOkHasTheFocus) {
    At(50, [&] {
        // Armed just before the key, so the call that fails is the one F1 causes.
        platform::FailNthCall("WinHelp", platform::CallCount("WinHelp") + 1);
        Keys(0, "f1");
    });
    // The message box is modal and runs a loop of its own; the queued steps go on inside it, which
    // is how it can be inspected and dismissed from here.
    At(100, [&] {
        HWND box = GetActiveWindow();
        ASSERT_NE(box, Dialog()) << "no message box";
        char caption[64] = "";
        GetWindowText(box, caption, sizeof caption);
        EXPECT_STREQ(caption, "Orv Grainfall");
        EXPECT_NE(ChildWithText(box, "Not enough memory to start Help.\n\nQuit one or more "
                                     "applications to increase available memory, and then try "
                                     "again."),
                  0);
        EXPECT_NE(ChildWithText(box, "OK"), 0);
        EXPECT_EQ(ChildWithText(box, "Cancel"), 0) << "an OK button only";
        EXPECT_EQ(platform::help::HelpWindow(), 0);
        // Closes the message box and not the dialog, which the next step finds active again.
        Keys(0, "enter");
    });
    At(150, [&] {
        EXPECT_EQ(GetActiveWindow(), Dialog());
        EXPECT_EQ(GetFocus(), Item(IDOK));
        Keys(0, "escape");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
}

// ---------------------------------------------------------------------------------------------
// Set Password: the Change Password dialog, owned by the configuration dialog.

TEST_F(ConfigureDialogTest, SetPasswordOpensChangePasswordWhichStoresThePassword) {
    // Saver Password has to be the stored mode: with any other the button is disabled and Alt+A
    // would open nothing.
    WriteControlIni(Section + "PWProtected=1\n");
    At(50, [&] { Keys(0, "alt+a"); });
    At(80, [&] {
        HWND change = GetActiveWindow();
        ASSERT_NE(change, Dialog()) << "Change Password did not come up";
        char caption[40] = "";
        GetWindowText(change, caption, sizeof caption);
        EXPECT_STREQ(caption, "Change Password");
        EXPECT_EQ((HWND)GetWindowWord(change, GWW_HWNDPARENT), Dialog());
        EXPECT_FALSE(IsWindowEnabled(Dialog())) << "modal over the configuration dialog";
        Keys(0, "f1");
    });
    At(110, [&] {
        EXPECT_EQ(platform::help::HelpWindowTopic(), 9000u) << "F1 in Change Password";
        // Help took the activation, so it is closed before typing; the letters are meant for
        // Change Password.
        platform::help::CloseHelpWindow();
        // No old password is stored: the focus is on New; the password twice, in different
        // letter case.
        TypeText(0, "Sesame");
        Keys(0, "tab");
        TypeText(0, "SESAME");
        Keys(0, "enter");
    });
    At(150, [&] {
        EXPECT_EQ(GetActiveWindow(), Dialog());
        EXPECT_EQ(GetFocus(), Item(ID_SETPASSWORD)) << "back on the button after the dialog";
        // Leaving by Escape separates the two stores: the password has to be in the file although
        // the configuration dialog was cancelled.
        Keys(0, "escape"); // the password is stored already; the settings are not
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    // An array and not a pointer to a literal, because EncodePassword works on the text in place.
    // Both typed spellings count as the same password, and what is stored is the encoding of the
    // lower-case one.
    char encoded[] = "sesame";
    EncodePassword(encoded);
    EXPECT_EQ(ReadControlIni(), Section + "PWProtected=1\n\n[]\nPassword=" + encoded + "\n");
}

// ---------------------------------------------------------------------------------------------
// The owner: the active window for the configuration switches, none otherwise.

TEST_F(ConfigureDialogTest, TheSwitchesGiveTheActiveWindowAsOwnerAnythingElseNone) {
    // A switch is the letter c in either case, with or without a leading slash or dash, and
    // nothing after it: "/c " with a trailing space already counts as something else. Those others
    // still bring up the dialog, but without an owner.
    const struct {
        const char* commandLine;
        bool owned;
    } cases[] = {{"/c", true}, {"-C", true},   {"c", true},
                 {"", false},  {"/c ", false}, {"/x", false}};
    for (const auto& c : cases) {
        // Each round makes and destroys a window of its own, so no round finds the activation or a
        // disabled state left by the one before.
        HWND other = CreateOtherWindow();
        ASSERT_NE(other, 0);
        SetActiveWindow(other);
        ASSERT_EQ(GetActiveWindow(), other);
        // Capturing `c` and `other` by reference is fine here, since RunEntry runs the step within
        // the same round of the loop.
        At(50, [&] {
            EXPECT_EQ((HWND)GetWindowWord(Dialog(), GWW_HWNDPARENT), c.owned ? other : 0)
                << '"' << c.commandLine << '"';
            EXPECT_EQ(IsWindowEnabled(other) == 0, c.owned) << "an owner is disabled meanwhile";
            Keys(0, "escape");
        });
        EXPECT_EQ(RunEntry(c.commandLine), 1) << '"' << c.commandLine << '"';
        // The owner that was disabled during the dialog has to be usable again once it has ended.
        EXPECT_TRUE(IsWindowEnabled(other));
        DestroyWindow(other);
    }
}

// ---------------------------------------------------------------------------------------------
// Failures and the exit code.

TEST_F(ConfigureDialogTest, WithoutTheDialogsProcedureInstanceNothingShowsAndTheCodeIsZero) {
    const std::string ini = Section + "Density1=3\n";
    WriteControlIni(ini);
    // The entry makes the F1 hook's instance first, then the dialog's.
    platform::FailNthCall("MakeProcInstance", platform::CallCount("MakeProcInstance") + 2);
    EXPECT_EQ(RunEntry("/c"), 0);
    EXPECT_EQ(Dialog(), 0) << "a dialog came up";
    // The hook's instance was made before the failure, so a count of zero shows that it is
    // released on this path too.
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
    EXPECT_EQ(ReadControlIni(), ini);
}

TEST_F(ConfigureDialogTest, ADialogThatCannotBeCreatedStillEndsWithOne) {
    // The first window created during the run is the dialog's own, so the dialog never exists.
    // Unlike the failed instance above, this still ends with 1.
    platform::FailNthCall("CreateWindowEx", platform::CallCount("CreateWindowEx") + 1);
    EXPECT_EQ(RunEntry("-C"), 1);
    EXPECT_EQ(Dialog(), 0);
    // Both instances had been made by then, the hook's and the dialog's, and both have to be
    // released.
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
}

TEST_F(ConfigureDialogTest, SetPasswordWithoutItsProcedureInstanceDoesNothing) {
    const std::string ini = Section + "PWProtected=1\n";
    WriteControlIni(ini);
    At(50, [&] {
        // The hook's, the dialog's, then Change Password's.
        platform::FailNthCall("MakeProcInstance", platform::CallCount("MakeProcInstance") + 1);
        // A Change Password dialog would run its own modal loop inside the command.
        At(10, [&] { EXPECT_EQ(GetActiveWindow(), Dialog()) << "a dialog came up"; });
        // Sent directly instead of by Alt+A, so that the command has been handled in full when the
        // call returns and its result can be checked.
        EXPECT_FALSE(SendMessage(Dialog(), WM_COMMAND, ID_SETPASSWORD,
                                 MAKELPARAM(Item(ID_SETPASSWORD), BN_CLICKED)));
        EXPECT_EQ(GetActiveWindow(), Dialog());
        // The delay of 20 puts the Escape after the nested check at 10, which needs the
        // configuration dialog still open.
        Keys(20, "escape");
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), ini);
}

} // namespace

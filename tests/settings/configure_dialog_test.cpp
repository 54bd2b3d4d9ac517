// The configuration dialog through the dialog manager, run as configuration mode runs it: what
// it shows for the stored settings, what OK stores and what the ways of cancelling leave alone.
#include "tests/settings/configure_dialog_fixture.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/tovrik2/tovrik2.h"
#include "resources/resource_ids.h"

#include <ostream>
#include <string>

namespace {

const std::string Section = "[ScreenSaver.Orv Grainfall]\n";

// ---------------------------------------------------------------------------------------------
// The protection list and Set Password, for each stored mode with and without a network.

struct ProtectionCase {
    const char* name;
    const char* stored; // the settings section's lines
    bool network;
    int16_t entries;
    int16_t selected; // -1: none
    bool setPasswordEnabled;
    const char* afterOk; // the section's PWProtected line once OK is pressed
};

void PrintTo(const ProtectionCase& c, std::ostream* os) {
    *os << c.name;
}

class ProtectionList : public ConfigureDialogTest,
                       public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(ProtectionList, ShowsTheStoredModeAndOkHandsTheSelectionOn) {
    const ProtectionCase& c = GetParam();
    WriteControlIni(Section + c.stored);
    platform::SetSupportNetworkAvailable(c.network);
    At(50, [&] {
        ASSERT_NE(Dialog(), 0);
        EXPECT_EQ(ListCount(ID_PROTECTION), c.entries);
        EXPECT_EQ(ListText(ID_PROTECTION, 0), "No Password");
        EXPECT_EQ(ListText(ID_PROTECTION, 1), "Saver Password");
        if (c.network)
            EXPECT_EQ(ListText(ID_PROTECTION, 2), "Network Password");
        EXPECT_EQ(ListSelection(ID_PROTECTION), c.selected);
        EXPECT_EQ(IsWindowEnabled(Item(ID_SETPASSWORD)) != 0, c.setPasswordEnabled);
        Press(0, VK_RETURN);
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_FALSE(IsWindow(Dialog()));
    EXPECT_NE(ReadControlIni().find(std::string("PWProtected=") + c.afterOk + "\n"),
              std::string::npos)
        << ReadControlIni();
}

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

TEST_F(ConfigureDialogTest, PickingSaverPasswordAloneEnablesSetPassword) {
    platform::SetSupportNetworkAvailable(true);
    At(50, [&] {
        HWND list = Item(ID_PROTECTION);
        const struct {
            int16_t index;
            bool enabled;
        } picks[] = {{1, true}, {2, false}, {1, true}, {0, false}};
        for (const auto& p : picks) {
            SendMessage(list, CB_SETCURSEL, (WPARAM)p.index, 0);
            SendMessage(Dialog(), WM_COMMAND, ID_PROTECTION, MAKELPARAM(list, CBN_SELCHANGE));
            EXPECT_EQ(IsWindowEnabled(Item(ID_SETPASSWORD)) != 0, p.enabled) << p.index;
        }
        // Other notifications leave the button alone.
        SendMessage(list, CB_SETCURSEL, 1, 0);
        SendMessage(Dialog(), WM_COMMAND, ID_PROTECTION, MAKELPARAM(list, CBN_DROPDOWN));
        EXPECT_FALSE(IsWindowEnabled(Item(ID_SETPASSWORD)));
        Press(0, VK_ESCAPE);
    });
    EXPECT_EQ(RunEntry("/c"), 1);
}

// ---------------------------------------------------------------------------------------------
// The loaded settings in the controls.

TEST_F(ConfigureDialogTest, ShowsTheLoadedSettings) {
    const std::string ini = Section + "Density1=0\nDensity2=25\nDensity3=7\nDensity4=30\n"
                                      "Speed1=1\nSpeed2=10\nSpeed3=0\nSpeed4=8\n"
                                      "EraseBackground=1\nStyle=2\n";
    WriteControlIni(ini);
    At(50, [&] {
        char caption[40] = "";
        GetWindowText(Dialog(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Orv Grainfall");
        EXPECT_TRUE(IsWindowVisible(Dialog()));
        const int16_t densities[] = {0, 25, 7, 12}, speeds[] = {1, 10, 5, 8};
        for (int16_t n = 0; n < 4; ++n) {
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
        EXPECT_TRUE(platform::IsSupportAttached(Dialog()));

        // The spins hold the ranges of their settings.
        const struct {
            int16_t id, set, reads;
        } ranges[] = {
            {ID_DENSITY2, 26, 25}, {ID_DENSITY3, -1, 0}, {ID_SPEED1, 11, 10}, {ID_SPEED4, 0, 1}};
        for (const auto& r : ranges) {
            SendDlgItemMessage(Dialog(), r.id, SPIN_SETVALUE, (WPARAM)r.set, 0);
            EXPECT_EQ(SpinValue(r.id), r.reads) << r.id;
        }
        Press(0, VK_ESCAPE);
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), ini) << "Escape writes nothing";
}

TEST_F(ConfigureDialogTest, StyleTwoSavedUnchangedIsWrittenAsTwo) {
    WriteControlIni(Section + "Style=2\n");
    At(50, [&] { Press(0, VK_RETURN); });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_NE(ReadControlIni().find("\nStyle=2\n"), std::string::npos) << ReadControlIni();
}

// ---------------------------------------------------------------------------------------------
// OK stores everything; every way of cancelling stores nothing.

TEST_F(ConfigureDialogTest, OkWritesTheProtectionThenAllFourteenKeys) {
    WriteControlIni("[Desktop]\nWallpaper=sand.bmp\n" + Section + "Color2=255\nPWProtected=0\n");
    At(50, [&] {
        TypeText(0, "9");    // Density 1, which has the focus
        Press(0, VK_TAB);    // Speed 1
        Press(0, VK_UP);     // 5 to 6
        Press(0, VK_UP);     // to 7
        Press(0, 'K', true); // Erase background
        Press(0, 'N', true); // Sand Patterns
        Press(0, VK_END);    // Wide Sources
        Press(0, 'W', true); // Password Options
        Press(0, VK_DOWN);   // Saver Password
    });
    At(100, [&] {
        EXPECT_EQ(SpinValue(ID_DENSITY1), 9);
        EXPECT_EQ(SpinValue(ID_SPEED1), 7);
        EXPECT_EQ(ListSelection(ID_PATTERN), 4);
        EXPECT_EQ(ListSelection(ID_PROTECTION), 1);
        EXPECT_TRUE(IsWindowEnabled(Item(ID_SETPASSWORD)));
        Press(0, VK_RETURN);
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), "[Desktop]\nWallpaper=sand.bmp\n" + Section +
                                    "Color2=255\nPWProtected=1\n"
                                    "Color1=0\nColor3=33023\nColor4=8454143\n"
                                    "Speed1=7\nSpeed2=5\nSpeed3=5\nSpeed4=5\n"
                                    "Density1=9\nDensity2=12\nDensity3=12\nDensity4=12\n"
                                    "EraseBackground=1\nStyle=4\n");
    EXPECT_FALSE(platform::IsSupportAttached(Dialog())) << "detached before the dialog ended";
}

TEST_F(ConfigureDialogTest, IntoAnEmptyProfileTheProtectionComesFirst) {
    At(50, [&] { Press(0, VK_RETURN); });
    EXPECT_EQ(RunEntry(""), 1);
    EXPECT_EQ(ReadControlIni(), Section + "PWProtected=0\n"
                                          "Color1=0\nColor2=4227200\nColor3=33023\nColor4=8454143\n"
                                          "Speed1=5\nSpeed2=5\nSpeed3=5\nSpeed4=5\n"
                                          "Density1=12\nDensity2=12\nDensity3=12\nDensity4=12\n"
                                          "EraseBackground=0\nStyle=0\n");
}

enum class Cancelling { CancelButton, Escape, AltF4, SystemMenuClose };

void PrintTo(Cancelling c, std::ostream* os) {
    const char* names[] = {"the Cancel button", "Escape", "Alt+F4", "the system menu's Close"};
    *os << names[(int)c];
}

class CancelWay : public ConfigureDialogTest, public ::testing::WithParamInterface<Cancelling> {
  protected:
    void Cancel() {
        switch (GetParam()) {
        case Cancelling::CancelButton: {
            POINT p = CentreOf(IDCANCEL);
            Click(0, p.x, p.y);
            break;
        }
        case Cancelling::Escape: Press(0, VK_ESCAPE); break;
        case Cancelling::AltF4: Press(0, VK_F4, true); break;
        case Cancelling::SystemMenuClose:
            Press(0, VK_SPACE, true);
            TypeText(10, "c");
            break;
        }
    }
};

TEST_P(CancelWay, WritesNothing) {
    const std::string ini = Section + "Density1=3\nEraseBackground=0\nPWProtected=1\n";
    WriteControlIni(ini);
    At(50, [&] {
        TypeText(0, "20");   // Density 1
        Press(0, 'K', true); // Erase background
        Press(0, 'W', true); // Password Options
        Press(0, VK_UP);     // No Password
    });
    At(100, [&] {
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
// Failures and the exit code.

TEST_F(ConfigureDialogTest, WithoutTheDialogsProcedureInstanceNothingShowsAndTheCodeIsZero) {
    const std::string ini = Section + "Density1=3\n";
    WriteControlIni(ini);
    // The entry makes the F1 hook's instance first, then the dialog's.
    platform::FailNthCall("MakeProcInstance", platform::CallCount("MakeProcInstance") + 2);
    EXPECT_EQ(RunEntry("/c"), 0);
    EXPECT_EQ(Dialog(), 0) << "a dialog came up";
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
    EXPECT_EQ(ReadControlIni(), ini);
}

TEST_F(ConfigureDialogTest, ADialogThatCannotBeCreatedStillEndsWithOne) {
    platform::FailNthCall("CreateWindowEx", platform::CallCount("CreateWindowEx") + 1);
    EXPECT_EQ(RunEntry("-C"), 1);
    EXPECT_EQ(Dialog(), 0);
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
        EXPECT_FALSE(SendMessage(Dialog(), WM_COMMAND, ID_SETPASSWORD,
                                 MAKELPARAM(Item(ID_SETPASSWORD), BN_CLICKED)));
        EXPECT_EQ(GetActiveWindow(), Dialog());
        Press(20, VK_ESCAPE);
    });
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(ReadControlIni(), ini);
}

} // namespace

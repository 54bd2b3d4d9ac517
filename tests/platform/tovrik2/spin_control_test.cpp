// The support library's spin control as a user meets it: the value kept in its range, the
// arrows held down with the mouse, the keys, typed digits, and its look.
#include "tests/shell/saver_test_platform.h"

#include "platform/tovrik2/stand_in.h"

#include <string>
#include <vector>

namespace {

const int16_t SpinId = 1135;
const uint32_t Highlight = 0x000080;           // the highlight system colour, 0x00RRGGBB
std::vector<std::pair<WPARAM, WORD>> commands; // WM_COMMAND's id and notification

// In Win16 the low word of WM_COMMAND's lParam is the control's handle and the high word its
// notification code, so HIWORD keeps the code alone. Recording does not swallow the message;
// DefWindowProc still gets it.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        commands.push_back({wParam, HIWORD(lParam)});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class SpinControl : public SaverTestPlatform {
  protected:
    // Each class has to be registered before its window is created, and the parent has to exist
    // before the spin. A failed ASSERT here keeps the test body from running, so tests can rely on
    // both handles.
    void SetUp() override {
        SaverTestPlatform::SetUp();
        commands.clear();
        WNDCLASS cls = {};
        cls.lpfnWndProc = ParentProc;
        cls.hInstance = instance;
        // A system colour is given as its index plus one, because 0 would mean no background
        // brush.
        cls.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        cls.lpszClassName = "SpinParent";
        ASSERT_NE(RegisterClass(&cls), 0);
        parent = CreateWindowEx(0, "SpinParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                                instance, 0);
        ASSERT_NE(parent, 0);
        platform::RegisterSpinControlClass();
        platform::RegisterSpinControlClass(); // a second registration changes nothing
        // For a child window the menu argument carries the control's id, which comes back as
        // wParam of WM_COMMAND.
        spin = CreateWindowEx(0, "SSAV_CLASS_Spinbox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 100,
                              100, 45, 20, parent, (HMENU)(uintptr_t)SpinId, instance, 0);
        ASSERT_NE(spin, 0) << "the class is not found from the program's instance";
        SendMessage(spin, SPIN_SETRANGE, 0, MAKELONG(1, 10));
        SendMessage(spin, SPIN_SETVALUE, 5, 0);
        // Drops anything sent during creation and by the two settings, so that a test sees only
        // what it causes itself.
        commands.clear();
    }
    int Value() { return (int)(int16_t)SendMessage(spin, SPIN_GETVALUE, 0, 0); }

    // Screen points on the up arrow, the down arrow and the number.
    static constexpr int ArrowX = 100 + 45 - 5, UpY = 100 + 4, DownY = 100 + 16;
    // The control covers x 100..144 and y 100..119; ArrowX comes to 140, UpY to 104 and DownY to
    // 116, so x 110 is well left of the arrows.
    static constexpr int NumberX = 110, NumberY = 110;

    static platform::InputEvent Button(platform::InputKind kind, int x, int y) {
        platform::InputEvent e;
        e.kind = kind;
        e.button = 1;
        e.x = x;
        e.y = y;
        return e;
    }
    // A digit's virtual key equals its character code. Any other character is sent as Backspace,
    // so this serves only digits and '\b'.
    static platform::InputEvent Char(char ch) {
        platform::InputEvent e;
        e.kind = platform::InputKind::KeyDown;
        e.vk = ch >= '0' && ch <= '9' ? (uint16_t)ch : (uint16_t)VK_BACK;
        e.ch = ch;
        return e;
    }
    // Puts all the keys in first and lets one RunFor handle them in order. A failed ASSERT leaves
    // only this helper, not the calling test.
    void Type(const std::string& keys) {
        for (char c : keys)
            Input(0, Char(c));
        ASSERT_TRUE(RunFor(10));
    }

    HWND parent = 0;
    HWND spin = 0;
};

// Values outside 1..10 land on the nearer end: 0 and -3 read 1, 11 and 25 read 10. MAKELONG holds
// the minimum in the low word and the maximum in the high word.
TEST_F(SpinControl, KeepsTheValueWithinItsRange) {
    const struct {
        int set;
        int reads;
    } cases[] = {{5, 5}, {1, 1}, {10, 10}, {0, 1}, {11, 10}, {-3, 1}, {25, 10}};
    for (const auto& c : cases) {
        SendMessage(spin, SPIN_SETVALUE, (WPARAM)(int16_t)c.set, 0);
        EXPECT_EQ(Value(), c.reads) << "set " << c.set;
    }
    SendMessage(spin, SPIN_SETVALUE, 9, 0);
    SendMessage(spin, SPIN_SETRANGE, 0, MAKELONG(0, 5));
    EXPECT_EQ(Value(), 5) << "a narrower range pulls the value in";
    EXPECT_TRUE(commands.empty()) << "the program's own settings are not reported as changes";
}

TEST_F(SpinControl, AnArrowHeldDownRepeatsAfterAPauseUntilReleased) {
    Input(0, Button(platform::InputKind::ButtonDown, ArrowX, UpY));
    ASSERT_TRUE(RunFor(10));
    EXPECT_EQ(Value(), 6) << "one step on the press";
    EXPECT_EQ(GetFocus(), spin);
    ASSERT_TRUE(RunFor(300));
    EXPECT_EQ(Value(), 6) << "no repeat before the pause is over";
    // From 6, the repeats at 400, 475, 550 and 625 ms reach 10; the one at 700 finds the maximum
    // and adds nothing.
    ASSERT_TRUE(RunFor(400)); // 710 ms held: the first repeat at 400, then every 75
    EXPECT_EQ(Value(), 10) << "repeats, and stops at the maximum";
    Input(0, Button(platform::InputKind::ButtonUp, ArrowX, UpY));
    ASSERT_TRUE(RunFor(10));
    EXPECT_EQ(GetCapture(), 0);

    Input(0, Button(platform::InputKind::ButtonDown, ArrowX, DownY));
    // From 10 the press gives 9 and the two repeats 8 and 7.
    ASSERT_TRUE(RunFor(550)); // the press, then repeats at 400 and 475
    EXPECT_EQ(Value(), 7);
    Input(0, Move(ArrowX, UpY - 30)); // off the arrow, the button still down
    ASSERT_TRUE(RunFor(500));
    EXPECT_EQ(Value(), 7) << "no repeat while the pointer is off the arrow";
    Input(0, Move(ArrowX, DownY));
    // 160 ms has room for two repeats 75 ms apart, so 7 becomes 5.
    ASSERT_TRUE(RunFor(160));
    EXPECT_EQ(Value(), 5) << "back over it, the repeat goes on";
    Input(0, Button(platform::InputKind::ButtonUp, ArrowX, DownY));
    ASSERT_TRUE(RunFor(500));
    EXPECT_EQ(Value(), 5) << "released: no more steps";

    Input(0, Button(platform::InputKind::ButtonDown, NumberX, NumberY));
    Input(0, Button(platform::InputKind::ButtonUp, NumberX, NumberY));
    ASSERT_TRUE(RunFor(10));
    EXPECT_EQ(Value(), 5) << "a click on the number only takes the focus";
    EXPECT_FALSE(commands.empty());
    for (const auto& c : commands) {
        EXPECT_EQ(c.first, (WPARAM)SpinId);
        EXPECT_EQ(c.second, (WORD)EN_CHANGE);
    }
}

// Each step starts from the value the last one left, so the order of the table matters. Page Down
// takes 10 to 5, a step of five; Page Up from 5 reaches 10, and the arrows stop at both ends.
TEST_F(SpinControl, KeysStepAndJumpWithinTheRange) {
    SetFocus(spin);
    const struct {
        uint16_t vk;
        int reads;
    } steps[] = {{VK_UP, 6},   {VK_DOWN, 5}, {VK_PRIOR, 10}, {VK_UP, 10},
                 {VK_NEXT, 5}, {VK_HOME, 1}, {VK_DOWN, 1},   {VK_END, 10}};
    for (const auto& s : steps) {
        Input(0, Key(s.vk));
        ASSERT_TRUE(RunFor(10));
        EXPECT_EQ(Value(), s.reads) << "key " << s.vk;
    }
    EXPECT_EQ(SendMessage(spin, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS)
        << "the dialog manager must leave it the arrows and the characters";
}

// A digit that would pass the maximum starts the number afresh: with 0..25, "26" goes 2, then 6,
// and "123" goes 1, 12, 3. With 10..25 the lone 1 reads as 10, yet a following 5 must still make
// 15, so the typed text has to outlive the clamping.
TEST_F(SpinControl, TypedDigitsReplaceTheNumberWithinTheRange) {
    const struct {
        int minimum, maximum;
        const char* typed; // '\b' for Backspace
        int reads;
    } cases[] = {
        {1, 10, "7", 7},    {1, 10, "10", 10},  {1, 10, "50", 1},  {1, 10, "0", 1},
        {0, 25, "25", 25},  {0, 25, "26", 6},   {0, 25, "123", 3}, {0, 25, "21\b", 2},
        {0, 25, "2\b9", 9}, {10, 25, "15", 15}, {10, 25, "1", 10},
    };
    for (const auto& c : cases) {
        SendMessage(spin, SPIN_SETRANGE, 0, MAKELONG(c.minimum, c.maximum));
        SendMessage(spin, SPIN_SETVALUE, 12, 0);
        SetFocus(spin);
        Type(c.typed);
        EXPECT_EQ(Value(), c.reads) << c.minimum << ".." << c.maximum << " typed " << c.typed;
        SetFocus(parent);
        EXPECT_EQ(Value(), c.reads) << "leaving the field keeps the value";
        Type("4");
        EXPECT_EQ(Value(), c.reads) << "digits reach the spin only while it has the focus";
    }
}

// The field is a white box in a black frame, the arrows grey buttons; the number is dark ink,
// light on the highlight colour while the control has the focus, grey when it is disabled.
TEST_F(SpinControl, LooksLikeAnEditFieldWithTwoArrowButtons) {
    auto count = [&](uint32_t rgb) {
        int n = 0;
        for (int y = 100; y < 120; ++y)
            for (int x = 100; x < 145; ++x)
                n += ScreenPixel(x, y) == rgb;
        return n;
    };
    // Takes the focus away first, so that the number is drawn in black and counts as ink.
    SetFocus(parent);
    UpdateWindow(spin);
    EXPECT_EQ(ScreenPixel(100, 100), 0x000000u) << "frame";
    EXPECT_EQ(ScreenPixel(103, 103), 0xFFFFFFu) << "field";
    EXPECT_EQ(ScreenPixel(ArrowX - 3, UpY - 1), 0xC0C0C0u) << "button face";
    int ink = count(0x000000);
    EXPECT_GT(ink, 80) << "frames, arrows and the number";

    SetFocus(spin);
    UpdateWindow(spin);
    EXPECT_GT(count(Highlight), 20) << "the number shows selected";
    Type("7");
    UpdateWindow(spin);
    EXPECT_EQ(count(Highlight), 0) << "a typed digit replaces the selection";

    SetFocus(parent);
    EnableWindow(spin, FALSE);
    UpdateWindow(spin);
    EXPECT_EQ(count(Highlight), 0);
    EXPECT_LT(count(0x000000), ink - 20) << "the number and arrows grey, only the frames black";
}

} // namespace

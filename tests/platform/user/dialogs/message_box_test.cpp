// MessageBox: its buttons and results by key, the stock icon, the owner's modality, the
// wrapped text, its hook code and its fault point; its look, compared pixel for pixel with a
// checked-in picture.
//
// After a deliberate change of the look, regenerate the picture with
//   ORV_REGENERATE_GOLDENS=1 build/tests/platform/user/dialogs/dialog_tests
//   --gtest_filter='*Golden*'
// and look at it before committing it.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/display/headless/png_files.h"
#include "platform/kernel/faults.h"
#include "platform/user/window_system.h"

#include <cstdlib>
#include <cstring>

#include <string>

namespace {

// What the box showed, read from inside its loop.
struct Shown {
    // The ids in the order of the child windows. A list that is not empty also tells ReadBox that
    // this box has been read.
    std::vector<int16_t> buttons;
    HICON icon = 0;
    RECT box{}, text{};
    // Starts true, so a test that expects a disabled owner fails when the box was never read.
    bool ownerEnabled = true;
    std::string caption;
};

// A hook procedure takes no argument of the test's own, so the running test leaves here where the
// answers go. Null means that nothing is recorded.
Shown* reading = nullptr;
// 0 for a box without an owner, whose state is then reported as enabled.
HWND readingOwner = 0;

// Runs inside MessageBox's loop and reads the box on the first message that finds the button list
// empty. It answers 0 each time, so no message is held back and the box goes on as it would
// without the hook.
LRESULT CALLBACK ReadBox(int16_t code, WPARAM, LPARAM lParam) {
    const MSG* msg = (const MSG*)lParam;
    if (code != MSGF_MESSAGEBOX || !reading || !reading->buttons.empty())
        return 0;
    // The box holds the activation while its loop runs, so it can be found without a handle from
    // the test.
    HWND box = GetActiveWindow();
    (void)msg;
    char text[64];
    GetWindowText(box, text, sizeof text);
    reading->caption = text;
    GetWindowRect(box, &reading->box);
    // Sorts the children by kind: buttons give their ids, a static control of the icon style gives
    // its icon, and what is left is taken as the text.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(c, cls, sizeof cls);
        DWORD style = (DWORD)GetWindowLong(c, GWL_STYLE);
        if (lstrcmpi(cls, "BUTTON") == 0)
            reading->buttons.push_back(GetDlgCtrlID(c));
        else if ((style & 0x0F) == SS_ICON)
            reading->icon = (HICON)SendMessage(c, STM_GETICON, 0, 0);
        else
            GetWindowRect(c, &reading->text);
    }
    reading->ownerEnabled = readingOwner ? IsWindowEnabled(readingOwner) != 0 : true;
    return 0;
}

class MessageBoxTest : public DialogTest {
  protected:
    // The destination is set before the hook goes in. TearDown works in reverse: it takes the hook
    // out, then clears the pointers, then ends the fixture.
    void SetUp() override {
        DialogTest::SetUp();
        reading = &shown;
        SetWindowsHook(WH_MSGFILTER, ReadBox);
    }
    void TearDown() override {
        UnhookWindowsHook(WH_MSGFILTER, ReadBox);
        reading = nullptr;
        readingOwner = 0;
        DialogTest::TearDown();
    }
    Shown shown;
};

TEST_F(MessageBoxTest, ButtonSetsAndWhatTheKeysAnswer) {
    // Escape depends on the set: a lone OK answers OK, a set with Cancel answers Cancel, and
    // Yes/No has no answer for it, so that script needs an N to end the box. Two Tabs from Abort
    // reach Ignore, which Enter then presses.
    struct Case {
        const char* name;
        UINT style;
        std::vector<int16_t> buttons;
        std::vector<Stroke> keys;
        int16_t result;
    };
    auto letter = [](char c) { return Stroke{(uint16_t)(c - 'a' + 'A'), false, false, c}; };
    Case cases[] = {
        {"OK: Enter", MB_OK, {IDOK}, {{VK_RETURN}}, IDOK},
        {"OK: Escape answers OK", MB_OK, {IDOK}, {{VK_ESCAPE}}, IDOK},
        {"OK/Cancel: Escape", MB_OKCANCEL, {IDOK, IDCANCEL}, {{VK_ESCAPE}}, IDCANCEL},
        {"OK/Cancel: the second is the default",
         MB_OKCANCEL | MB_DEFBUTTON2,
         {IDOK, IDCANCEL},
         {{VK_RETURN}},
         IDCANCEL},
        {"Yes/No: Escape does nothing, N is No",
         MB_YESNO,
         {IDYES, IDNO},
         {{VK_ESCAPE}, letter('n')},
         IDNO},
        {"Yes/No/Cancel: Y", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {letter('y')}, IDYES},
        {"Abort/Retry/Ignore: Tab, Tab, Enter",
         MB_ABORTRETRYIGNORE,
         {IDABORT, IDRETRY, IDIGNORE},
         {{VK_TAB}, {VK_TAB}, {VK_RETURN}},
         IDIGNORE},
        {"Retry/Cancel: Enter", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {{VK_RETURN}}, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the button list; otherwise ReadBox would take this box for one already read and
        // leave the last case's values.
        shown = Shown();
        next = display().Now() + 10;
        for (const Stroke& k : c.keys)
            Press(k.vk, k.shift, k.alt, false, k.ch);
        EXPECT_EQ(MessageBox(0, "Text.", "Caption", c.style), c.result);
        EXPECT_EQ(shown.buttons, c.buttons);
        EXPECT_EQ(shown.caption, "Caption");
        Pump(0);
    }
}

TEST_F(MessageBoxTest, StockIconsOwnerModalityAndWrappedText) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480);
    SetActiveWindow(owner);
    readingOwner = owner;
    // The last row asks for no icon, and the handle then has to stay 0.
    struct Case {
        UINT style;
        LPCSTR icon;
    } cases[] = {{MB_ICONHAND, IDI_HAND},
                 {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
                 {MB_ICONQUESTION, IDI_QUESTION},
                 {MB_ICONASTERISK, IDI_ASTERISK},
                 {0, nullptr}};
    std::string longText = "The value for Old Password is not correct. Check your screen-saver "
                           "password, and then try again, please, with care and patience.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        shown = Shown();
        next = display().Now() + 10;
        // Queued first, because MessageBox does not return until a key answers it.
        Press(VK_RETURN);
        EXPECT_EQ(MessageBox(owner, longText.c_str(), "Change Password", MB_OK | c.style), IDOK);
        EXPECT_EQ(shown.icon, c.icon ? LoadIcon(0, c.icon) : 0);
        EXPECT_FALSE(shown.ownerEnabled) << "the owner waits";
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
        int width = shown.box.right - shown.box.left;
        // 640 * 3 / 4 = 480 pixels, on a screen 640 wide.
        EXPECT_LE(width, 640 * 3 / 4) << "wrapped to keep the box well inside the screen";
        EXPECT_GT(shown.text.bottom - shown.text.top, 20) << "on more than one line";
        // The middle of the screen is at 320; the 1 allows for the half pixel of an odd width.
        EXPECT_NEAR((shown.box.left + shown.box.right) / 2, 320, 1) << "centred";
        Pump(0);
    }
}

TEST_F(MessageBoxTest, GoldenStopBox) {
    std::vector<uint32_t> picture;
    RECT box{};
    HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    // MessageBox blocks the test, so the picture is taken from a timer of the owner, which fires
    // while the box's loop runs.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h != owner || m != WM_TIMER)
            return;
        // One picture only: a second firing would add its pixels to the first.
        KillTimer(owner, 1);
        platform::PresentScreen();
        GetWindowRect(GetActiveWindow(), &box);
        // Row by row without gaps, so the pixel at column x and row y of the box is at y * width +
        // x.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                picture.push_back(display().ShownPixel(x, y));
    };
    // The timer is set for 100 and the Escape for 200, so the box is still up when it is copied.
    SetTimer(owner, 1, 100, nullptr);
    next = 200;
    Press(VK_ESCAPE);
    EXPECT_EQ(MessageBox(owner,
                         "The values for New Password and Retype New Password do not match."
                         "\n\nTry again.",
                         "Change Password", MB_OKCANCEL | MB_ICONHAND),
              IDCANCEL);
    int width = box.right - box.left, height = box.bottom - box.top;
    // WritePng gets a bare pointer with a width and a height, so the number of pixels has to agree
    // with them first.
    ASSERT_EQ(picture.size(), (size_t)width * (size_t)height);
    std::string path = std::string(ORV_GOLDEN_DIR) + "/message_box_stop.png";
    std::string error;
    const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
    // Only the value 1 rewrites the picture. The test then reads the new file back and compares it
    // like any other.
    if (regenerate && std::strcmp(regenerate, "1") == 0) {
        ASSERT_TRUE(platform::WritePng(path, picture.data(), width, height, width, &error))
            << error;
    }
    platform::Picture golden;
    ASSERT_TRUE(platform::ReadPng(path, &golden, &error)) << error;
    // Both sizes must match before the loop below, which uses the taken picture's index on the
    // stored one.
    ASSERT_EQ(golden.width, width);
    ASSERT_EQ(golden.height, height);
    // Counts all the differing pixels, so a failure shows how large the change is.
    int differing = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        differing += golden.pixels[i] != picture[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << path;
}

TEST_F(MessageBoxTest, AFaultOrNoWayToMakeItAnswersZero) {
    // The first call is made to fail. 0 is no button's id, so a caller can tell this from an
    // answer.
    platform::FailNthCall("MessageBox", 1);
    EXPECT_EQ(MessageBox(0, "x", "y", MB_OK), 0);
    // Clears the first fault, so that the next answer can come only from the failed window.
    platform::ResetFaults();
    // The first window made is the box itself, the second a control in it, so this failure comes
    // when the box already exists.
    platform::FailNthCall("CreateWindowEx", 2);
    EXPECT_EQ(MessageBox(0, "x", "y", MB_OK), 0) << "a control that cannot be made";
}

} // namespace

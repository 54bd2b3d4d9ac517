// A modeless dialog's items by id: texts, numbers, check marks, WM_NEXTDLGCTL; moving the
// dialog by its caption.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/user/dialogs/dialog_internal.h"

#include <algorithm>

namespace {

// Creates one modeless dialog from the fixture's template before each test and works on its items
// by id. The first tests write texts, numbers and check marks through the dialog and read them
// back, so both directions are checked together. The later ones send WM_NEXTDLGCTL or queue keys
// and mouse events with a display time, and those queued events reach the dialog when Pump runs.
// SetUp asserts that the window exists, since each test uses its handle without checking it again.
class DialogItemsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The class is replaced before Template() is called; a change after the dialog is created
        // would not reach its windows.
        controls[1].className = "EDIT"; // the platform's edit, for texts of any length
        dialog = platform::dialogs::CreateFromTemplate(session->Instance(), Template(), 0,
                                                       DialogProc, 0, false);
        ASSERT_NE(dialog, 0);
    }
    HWND dialog = 0;
};

TEST_F(DialogItemsTest, TextsFitTheirBuffer) {
    SetDlgItemText(dialog, kNameEdit, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    char buffer[21];
    // The count leaves out the terminating zero: of 26 letters, A to T (20) are copied and the
    // 21st byte ends the string.
    EXPECT_EQ(GetDlgItemText(dialog, kNameEdit, buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "ABCDEFGHIJKLMNOPQRST") << "a 21-byte buffer holds 20 characters";
    SetDlgItemText(dialog, kNameEdit, "");
    EXPECT_EQ(GetDlgItemText(dialog, kNameEdit, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The buffer is already empty from the step before. The mark makes the last check fail if a
    // missing item leaves the buffer untouched.
    buffer[0] = 'x';
    EXPECT_EQ(GetDlgItemText(dialog, 999, buffer, sizeof buffer), 0) << "no such item";
    EXPECT_STREQ(buffer, "");
}

TEST_F(DialogItemsTest, NumbersInAndOut) {
    // Numbers are held to 16 bits: 0 to 65535 unsigned, -32768 to 32767 signed. Leading blanks are
    // skipped, but an empty text, a letter after the digits, a minus sign in an unsigned read or a
    // value out of range gives 0 with FALSE.
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {
        {"42", FALSE, 42, TRUE},       {"  7", FALSE, 7, TRUE},
        {"-5", TRUE, (UINT)-5, TRUE},  {"-5", FALSE, 0, FALSE},
        {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
        {"32768", TRUE, 0, FALSE},     {"-32768", TRUE, (UINT)-32768, TRUE},
        {"12x", FALSE, 0, FALSE},      {"", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(dialog, kNameEdit, c.text);
        // 2 is neither TRUE nor FALSE, so a call that never sets the flag fails the check.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.translated);
    }
    char text[16];
    SetDlgItemInt(dialog, kNameEdit, (UINT)-12, TRUE);
    GetDlgItemText(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "-12");
    // The same bits read as unsigned give 65536 - 12 = 65524.
    SetDlgItemInt(dialog, kNameEdit, (UINT)-12, FALSE);
    GetDlgItemText(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "65524");
}

TEST_F(DialogItemsTest, CheckMarksAndItemMessages) {
    CheckDlgButton(dialog, kLoudCheck, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLoudCheck), (UINT)BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dialog, kLoudCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
    CheckDlgButton(dialog, kLoudCheck, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLoudCheck), (UINT)BST_UNCHECKED);
    // 0 is also BST_UNCHECKED, so this answer alone does not tell a missing item from an unmarked
    // one.
    EXPECT_EQ(SendDlgItemMessage(dialog, 999, BM_GETCHECK, 0, 0), 0) << "no such item";
}

TEST_F(DialogItemsTest, NextDlgCtlMovesTheFocus) {
    SetActiveWindow(dialog);
    // The rows depend on their order, each starting from the focus the last one left: edit, check
    // box, edit, edit, Cancel. With lParam FALSE, wParam is a direction; with TRUE it is the
    // window to focus.
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        int16_t expected;
    } cases[] = {
        {0, FALSE, kLoudCheck},                                 // the next tab stop
        {1, FALSE, kNameEdit},                                  // the previous one
        {(WPARAM)0, TRUE, kNameEdit},                           // no window: nothing moves
        {(WPARAM)GetDlgItem(dialog, IDCANCEL), TRUE, IDCANCEL}, // this one
    };
    for (const Case& c : cases) {
        SendMessage(dialog, WM_NEXTDLGCTL, c.wParam, c.lParam);
        EXPECT_EQ(FocusedId(), c.expected);
    }
    // The low four bits of a button's style hold its kind.
    EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON)
        << "the focused push button has the default frame";
}

TEST_F(DialogItemsTest, AModelessDialogRunsThroughIsDialogMessageAndEndDialogHidesIt) {
    SetActiveWindow(dialog);
    // Tab takes the focus from the edit to the check box, so Enter is pressed on a control that is
    // no push button.
    Press(VK_TAB);
    Press(VK_RETURN);
    Pump(dialog);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), (WPARAM)IDOK) << "Enter on the check box presses OK";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), (WPARAM)kLoudCheck), 0);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "EndDialog hides a modeless dialog";
    EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogItemsTest, TheCaptionMovesTheDialog) {
    RECT before;
    GetWindowRect(dialog, &before);
    int x = before.left + 60, y = before.top + 10; // on the caption, right of the menu box
    next = display().Now() + 10;
    platform::InputEvent e;
    e.button = 1;
    e.x = x;
    e.y = y;
    e.kind = platform::InputKind::MouseMove;
    display().QueueInput(next, e);
    e.kind = platform::InputKind::ButtonDown;
    display().QueueInput(next + 1, e);
    e.kind = platform::InputKind::MouseMove;
    // The press and the release are 30 across and 20 down from each other, and the window has to
    // move by just that much.
    e.x = x + 30;
    e.y = y + 20;
    display().QueueInput(next + 5, e);
    e.kind = platform::InputKind::ButtonUp;
    display().QueueInput(next + 9, e);
    next += 20;
    Pump(dialog);
    RECT after;
    GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);
}

} // namespace

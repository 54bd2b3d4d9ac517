// The standard controls inside a running modal dialog: what the dialog manager's keyboard
// interface and the controls do together (tabbing into an edit, mnemonics, Space, Enter and
// Escape while a combo box's list is down, clicks through a group box).
#include "tests/platform/user/controls/controls_fixture.h"

#include "platform/user/dialogs/dialog_box.h"

#include <functional>

namespace {

enum : int16_t { kPattern = 1134, kName = 101, kErase = 102 };

class ControlsInDialogTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        current = this;
        const DWORD child = WS_CHILD | WS_VISIBLE;
        items = {
            {-1, "BUTTON", "Pass&word Options", 0, 6, 3, 120, 44, child | BS_GROUPBOX, 0},
            {kPattern, "COMBOBOX", "", 0, 14, 15, 96, 56,
             child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
            {kErase, "BUTTON", "Erase bac&kground", 0, 14, 31, 100, 12,
             child | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0},
            {-1, "STATIC", "&Name:", 0, 6, 52, 30, 8, child | WS_GROUP | SS_LEFT, 0},
            {kName, "EDIT", "", 0, 40, 50, 80, 12, child | WS_TABSTOP | WS_BORDER, 0},
            {IDOK, "BUTTON", "OK", 0, 140, 6, 48, 14,
             child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
            {IDCANCEL, "BUTTON", "Cancel", 0, 140, 24, 48, 14, child | WS_TABSTOP | BS_PUSHBUTTON,
             0},
        };
        tmpl = platform::DialogTemplateData{};
        tmpl.id = {0, "CONTROLS"};
        tmpl.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        tmpl.x = 10;
        tmpl.y = 10;
        tmpl.cx = 196;
        tmpl.cy = 70;
        tmpl.caption = "Controls";
        tmpl.menu = "";
        tmpl.className = "";
        tmpl.pointSize = 8;
        tmpl.faceName = "MS Sans Serif";
        tmpl.controls = items.data();
        tmpl.controlCount = (uint16_t)items.size();
    }
    void TearDown() override {
        current = nullptr;
        ControlsTest::TearDown();
    }

    // Keys and clicks at the next free moments of virtual time.
    void Key(uint16_t vk, char ch = 0, bool alt = false) {
        platform::InputEvent e;
        e.vk = vk;
        e.ch = ch;
        e.alt = alt;
        e.kind = platform::InputKind::KeyDown;
        display().QueueInput(next, e);
        e.kind = platform::InputKind::KeyUp;
        display().QueueInput(next + 5, e);
        next += 10;
    }
    void Letters(const char* text) {
        for (const char* c = text; *c; ++c)
            Key((uint16_t)(*c >= 'a' ? *c - 'a' + 'A' : *c), *c);
    }
    void ClickOn(int16_t id, int x, int y) {
        POINT p{(int16_t)x, (int16_t)y};
        ClientToScreen(GetDlgItem(dialog, id), &p);
        platform::InputEvent e;
        e.x = p.x;
        e.y = p.y;
        e.button = 1;
        e.kind = platform::InputKind::MouseMove;
        display().QueueInput(next, e);
        e.kind = platform::InputKind::ButtonDown;
        display().QueueInput(next + 1, e);
        e.kind = platform::InputKind::ButtonUp;
        display().QueueInput(next + 5, e);
        next += 10;
    }

    // Runs the dialog; `script` queues its input once the dialog is up. OK records the
    // controls' states before the dialog ends.
    int16_t Run(const std::function<void()>& script) {
        this->script = script;
        int16_t r = platform::DialogBoxFromTemplate(session->Instance(), tmpl, 0, Proc, 0);
        Drain();
        return r;
    }
    static BOOL CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        ControlsInDialogTest* t = current;
        switch (message) {
        case WM_INITDIALOG:
            t->dialog = hwnd;
            for (const char* p : {"Random", "Bands", "Streams", "Narrow Sources", "Wide Sources"})
                SendDlgItemMessage(hwnd, kPattern, CB_ADDSTRING, 0, (LPARAM)p);
            SendDlgItemMessage(hwnd, kPattern, CB_SETCURSEL, 0, 0);
            SetDlgItemText(hwnd, kName, "old name");
            t->script();
            return TRUE;
        case WM_COMMAND:
            t->notes.emplace_back((int)(int16_t)wParam, (int)HIWORD(lParam));
            if (wParam == IDOK || wParam == IDCANCEL) {
                char name[21];
                GetDlgItemText(hwnd, kName, name, sizeof name);
                t->nameAtEnd = name;
                t->patternAtEnd = (int)SendDlgItemMessage(hwnd, kPattern, CB_GETCURSEL, 0, 0);
                t->eraseAtEnd = (int)SendDlgItemMessage(hwnd, kErase, BM_GETCHECK, 0, 0);
                EndDialog(hwnd, (int16_t)wParam);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
        }
    }

  public: // for the timer procedure of a test
    static ControlsInDialogTest* current;
    std::vector<platform::DialogControlData> items;
    platform::DialogTemplateData tmpl{};
    std::function<void()> script;
    uint32_t next = 10;
    HWND dialog = 0;
    std::vector<std::pair<int, int>> notes;
    std::string nameAtEnd;
    int patternAtEnd = -2, eraseAtEnd = -2;
    RECT listRect{};
    HWND underList = 0, listOwner = 0;
};

ControlsInDialogTest* ControlsInDialogTest::current = nullptr;

TEST_F(ControlsInDialogTest, TabbingIntoTheEditSelectsItsTextSoTypingReplacesIt) {
    // The focus starts on the first tab stop, the combo box; the Tabs go to the check box and
    // on to the edit.
    int16_t r = Run([&] {
        Key(VK_TAB);
        Key(VK_TAB);
        Letters("new");
        Key(VK_RETURN, '\r');
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(nameAtEnd, "new");
    EXPECT_EQ(eraseAtEnd, 0);
}

TEST_F(ControlsInDialogTest, TheListTakesEnterAndEscapeWhileItIsDown) {
    int16_t r = Run([&] {
        Key(VK_DOWN, 0, true); // Alt+Down drops the list of the focused combo box
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_RETURN, '\r'); // chooses "Streams"; the dialog stays
        Key(VK_F4);
        Key(VK_DOWN);
        Key(VK_ESCAPE, 0x1B); // closes the list; the dialog stays
        Key(VK_RETURN, '\r'); // now OK
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(patternAtEnd, 2);
    int selChanges = 0;
    for (const auto& n : notes)
        selChanges += n == std::make_pair((int)kPattern, CBN_SELCHANGE);
    EXPECT_EQ(selChanges, 1);
}

TEST_F(ControlsInDialogTest, MnemonicsAndSpaceWorkTheControls) {
    int16_t r = Run([&] {
        Key('K', 'k', true); // Alt+K: the check box's mnemonic clicks it
        Key(VK_SPACE, ' ');  // Space on the focused check box clicks it again
        Key(VK_SPACE, ' ');  // and once more
        Key('W', 'w', true); // the group box's mnemonic moves to the combo box after it
        Key(VK_DOWN);        // which takes the arrow: the next pattern
        Key('N', 'n', true); // the label's mnemonic moves to the edit
        Key(VK_END);
        Letters("x");
        Key(VK_RETURN, '\r');
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(eraseAtEnd, 1);
    EXPECT_EQ(patternAtEnd, 1);
    EXPECT_EQ(nameAtEnd, "old namex");
}

TEST_F(ControlsInDialogTest, ClicksReachTheControlsInsideAGroupBox) {
    int16_t r = Run([&] {
        ClickOn(kErase, 4, 6);
        ClickOn(kPattern, 20, 6); // drops the list
        Key(VK_END);
        Key(VK_RETURN, '\r'); // chooses "Wide Sources"
        ClickOn(IDCANCEL, 10, 10);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(eraseAtEnd, 1);
    EXPECT_EQ(patternAtEnd, 4);
}

TEST_F(ControlsInDialogTest, AListDroppedInASystemModalDialogShowsAboveATopmostWindow) {
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    tmpl.style |= DS_SYSMODAL;
    int16_t r = Run([&] {
        Key(VK_F4); // at 10 ms
        // At 25 ms, with the list down: what lies under its first entry?
        SetTimer(dialog, 77, 25, [](HWND hwnd, UINT, UINT, DWORD) {
            KillTimer(hwnd, 77);
            SendDlgItemMessage(hwnd, kPattern, CB_GETDROPPEDCONTROLRECT, 0,
                               (LPARAM)&current->listRect);
            current->underList = WindowFromPoint(POINT{(int16_t)(current->listRect.left + 10),
                                                       (int16_t)(current->listRect.top + 5)});
            current->listOwner = GetWindow(current->underList, GW_OWNER);
        });
        next = 40;
        Key(VK_DOWN);
        Key(VK_RETURN, '\r');
        Key(VK_RETURN, '\r');
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(patternAtEnd, 1);
    EXPECT_GT(listRect.bottom, listRect.top);
    ASSERT_NE(underList, 0);
    EXPECT_NE(underList, saver);
    EXPECT_NE(underList, dialog);
    EXPECT_EQ(listOwner, dialog) << "the list under the point, owned by the dialog";
    DestroyWindow(saver);
}

} // namespace

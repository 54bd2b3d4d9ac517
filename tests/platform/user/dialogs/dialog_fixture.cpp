/*
 * Builds a small dialog of nine controls and plays virtual-time input into it, recording what the
 * dialog manager does. The static window, dialog and hook procedures have no object of their own,
 * so they reach the running test through dialogCurrent, which is set between SetUp and TearDown.
 * Key presses and clicks are queued at `next`, which moves on each time, and are then played by
 * Run, through the real modal loop, or by Pump, through a loop written here. Control messages,
 * commands and hooked messages are logged as they arrive for the tests to examine.
 */
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_box.h"

// Not owned, and one for the whole process, so only one such test can be active at a time.
DialogTest* DialogTest::dialogCurrent = nullptr;

namespace {

void Register(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    // Two extra bytes a window hold the check state that the button procedure keeps at offset 0.
    wc.cbWndExtra = 2;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
}

// The low four bits of a button's style hold its type; the WS_ flags used here all lie higher.
DWORD Kind(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE) & 0x0F;
}

} // namespace

void DialogTest::SetUp() {
    UserTest::SetUp();
    // Must be set before a test control is created, because the procedures use the pointer without
    // checking it.
    dialogCurrent = this;
    Register(session->Instance(), "TESTBUTTON", ButtonProc);
    Register(session->Instance(), "TESTEDIT", EditProc);
    Register(session->Instance(), "TESTLABEL", LabelProc);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // List order is also tab order, and positions are in dialog units. WS_GROUP on Red opens the
    // radio group and the one on OK closes it, so the group is Red, Green and Blue. Only Red of
    // the three is a tab stop.
    controls = {
        {kNameLabel, "TESTLABEL", "&Name:", 0, 6, 6, 40, 8, child | WS_GROUP, 0},
        {kNameEdit, "TESTEDIT", "", 0, 50, 4, 80, 12, child | WS_TABSTOP | WS_BORDER, 0},
        {kLoudCheck, "TESTBUTTON", "&Loud", 0, 6, 22, 60, 12,
         child | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0},
        {kRedRadio, "TESTBUTTON", "&Red", 0, 6, 36, 60, 12,
         child | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {kGreenRadio, "TESTBUTTON", "&Green", 0, 6, 50, 60, 12, child | BS_AUTORADIOBUTTON, 0},
        {kBlueRadio, "TESTBUTTON", "&Blue", 0, 6, 64, 60, 12, child | BS_AUTORADIOBUTTON, 0},
        {IDOK, "TESTBUTTON", "OK", 0, 140, 6, 40, 14,
         child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0},
        {IDCANCEL, "TESTBUTTON", "Cancel", 0, 140, 24, 40, 14, child | WS_TABSTOP | BS_PUSHBUTTON,
         0},
        {kHelpButton, "TESTBUTTON", "&Help", 0, 140, 42, 40, 14, child | WS_TABSTOP | BS_PUSHBUTTON,
         0},
    };
}

void DialogTest::TearDown() {
    // The windows still there hear of their end first, with no test's handlers (whose
    // captures are gone) in the way.
    handler = nullptr;
    onMessage = nullptr;
    UserTest::TearDown();
    // Cleared last, since windows destroyed by the base tear-down still send messages to
    // procedures that use it.
    dialogCurrent = nullptr;
}

// The result points into `controls` and copies nothing. A test changes `controls` before calling
// this, and must not resize it while the template is in use.
platform::DialogTemplateData DialogTest::Template(DWORD extraStyle) const {
    platform::DialogTemplateData t{};
    t.id = {0, "TEST"};
    t.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | extraStyle;
    t.x = 20;
    t.y = 20;
    t.cx = 190;
    t.cy = 80;
    t.caption = "Test Dialog";
    t.menu = "";
    t.className = "";
    t.pointSize = 8;
    t.faceName = "MS Sans Serif";
    t.controls = controls.data();
    t.controlCount = (uint16_t)controls.size();
    return t;
}

void DialogTest::Press(uint16_t vk, bool shift, bool alt, bool control, char ch) {
    platform::InputEvent e;
    e.vk = vk;
    e.ch = ch;
    e.shift = shift;
    e.alt = alt;
    e.control = control;
    e.kind = platform::InputKind::KeyDown;
    display().QueueInput(next, e);
    e.kind = platform::InputKind::KeyUp;
    // With `next` at 10, the key goes down at 10 and up at 15, and the following input starts at
    // 20. Presses therefore never overlap.
    display().QueueInput(next + 5, e);
    next += 10;
}

void DialogTest::Type(char ch) {
    // Lower-case letters map to the capital's code, which is their virtual key: 'l' gives the key
    // 'L' with the character 'l'. Other characters serve as their own key code, which suits digits
    // and the space.
    uint16_t vk = (ch >= 'a' && ch <= 'z') ? (uint16_t)(ch - 'a' + 'A') : (uint16_t)ch;
    Press(vk, false, false, false, ch);
}

void DialogTest::ClickAt(int x, int y) {
    platform::InputEvent e;
    e.x = x;
    e.y = y;
    e.button = 1;
    // The pointer is moved first, so that the button goes down at the target. The three events
    // fall at `next`, `next` + 1 and `next` + 5.
    e.kind = platform::InputKind::MouseMove;
    display().QueueInput(next, e);
    e.kind = platform::InputKind::ButtonDown;
    display().QueueInput(next + 1, e);
    e.kind = platform::InputKind::ButtonUp;
    display().QueueInput(next + 5, e);
    next += 10;
}

// Runs the clock to the last queued input, handing every message to the dialog.
void DialogTest::Pump(HWND dialog) {
    // After a single key press from 10, the release is at 15, `next` is 20 and the loop runs until
    // 40.
    uint32_t until = next + 20;
    MSG msg;
    while (display().Now() < until || PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && display().Now() >= until)
            break;
        UINT id = SetTimer(0, 0, 5, nullptr); // keeps GetMessage from waiting for ever
        BOOL got = GetMessage(&msg, 0, 0, 0);
        KillTimer(0, id);
        // GetMessage gives zero for WM_QUIT, which ends the pump early.
        if (!got)
            break;
        // Timer messages without a window are the pump's own wake-ups, not something to hand on.
        if (msg.message == WM_TIMER && msg.hwnd == 0)
            continue;
        // IsDialogMessage has already processed a message it accepts, so dispatching that again
        // would handle it twice. With a null or destroyed dialog, messages take the ordinary
        // route.
        if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

int16_t DialogTest::FocusedId() const {
    return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0;
}

int16_t DialogTest::Run(const platform::DialogTemplateData& t, HWND owner) {
    SetWindowsHook(WH_MSGFILTER, Filter);
    int16_t r = platform::DialogBoxFromTemplate(session->Instance(), t, owner, DialogProc, 0);
    // Unhooked before the leftovers are pumped, so that `hooked` keeps only what the modal call
    // produced.
    UnhookWindowsHook(WH_MSGFILTER, Filter);
    Pump(0); // what the dialog left unread (the release of the key that ended it)
    return r;
}

LRESULT CALLBACK DialogTest::Filter(int16_t code, WPARAM, LPARAM lParam) {
    DialogTest* t = dialogCurrent;
    const MSG* msg = (const MSG*)lParam;
    t->hooked.push_back({code, msg->message, msg->wParam});
    if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)
        t->focusAfterKeys.push_back(t->FocusedId());
    // A non-zero result tells the dialog loop that the message is taken. With dropF1 set, the F1
    // press is still recorded but goes no further.
    return t->dropF1 && msg->message == WM_KEYDOWN && msg->wParam == VK_F1;
}

int DialogTest::Heard(HWND control, UINT message) const {
    int n = 0;
    for (const ControlEvent& e : controlEvents)
        if (e.hwnd == control && e.message == message)
            ++n;
    return n;
}

LRESULT CALLBACK DialogTest::ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages sent from inside the handling come later in the
    // log.
    dialogCurrent->controlEvents.push_back({GetDlgCtrlID(hwnd), hwnd, message, wParam, lParam});
    switch (message) {
    case WM_GETDLGCODE:
        switch (Kind(hwnd)) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
        }
    case BM_SETSTYLE:
        // Replaces only the type bits and keeps flags such as WS_TABSTOP. The next WM_GETDLGCODE
        // then answers for the new type, which lets the default button move.
        SetWindowLong(hwnd, GWL_STYLE, (GetWindowLong(hwnd, GWL_STYLE) & ~0x0FL) | (LONG)wParam);
        return 0;
    case BM_GETCHECK: return GetWindowWord(hwnd, 0);
    case BM_SETCHECK: SetWindowWord(hwnd, 0, (WORD)wParam); return 0;
    default:
        if (message == platform::kButtonClickMessage) {
            // A check box toggles between 0 and 1, while a radio button only turns on; its
            // neighbours are not cleared here. The state changes before the parent is told, so a
            // handler that asks sees the new value.
            if (Kind(hwnd) == BS_AUTOCHECKBOX)
                SetWindowWord(hwnd, 0, GetWindowWord(hwnd, 0) ? 0 : 1);
            if (Kind(hwnd) == BS_AUTORADIOBUTTON)
                SetWindowWord(hwnd, 0, 1);
            SendMessage(GetParent(hwnd), WM_COMMAND, (WPARAM)GetDlgCtrlID(hwnd),
                        MAKELPARAM(hwnd, BN_CLICKED));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK DialogTest::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    dialogCurrent->controlEvents.push_back({GetDlgCtrlID(hwnd), hwnd, message, wParam, lParam});
    switch (message) {
    // DLGC_HASSETSEL is what makes the dialog manager select the whole text when the edit is
    // tabbed into.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR: {
        char text[64];
        GetWindowText(hwnd, text, sizeof text);
        // There is no caret or selection: each character is added at the end, whatever it is.
        std::string s = std::string(text) + (char)wParam;
        SetWindowText(hwnd, s.c_str());
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK DialogTest::LabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    dialogCurrent->controlEvents.push_back({GetDlgCtrlID(hwnd), hwnd, message, wParam, lParam});
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL CALLBACK DialogTest::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogTest* t = dialogCurrent;
    // Recorded before the handler is asked, so commands the handler answers itself are listed too.
    if (message == WM_COMMAND)
        t->commands.push_back(wParam);
    if (t->handler) {
        int r = t->handler(dialog, message, wParam, lParam);
        // Only -1 means "no answer". A handler that returns 0 has answered FALSE, and the defaults
        // below are skipped.
        if (r != -1)
            return (BOOL)r;
    }
    switch (message) {
    // TRUE leaves the initial focus to the dialog manager.
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, (int16_t)wParam);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

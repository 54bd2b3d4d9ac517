// IsDialogMessage: the dialog's keyboard interface. Tab and Shift+Tab walk the tab stops, the
// arrow keys the controls of a group, Enter presses the default button, Escape means Cancel,
// and a mnemonic (Alt+letter anywhere; the plain letter where the focused control does not
// want characters) acts on its control. A control that asks for a key with WM_GETDLGCODE
// gets it instead.
#include "platform/user/dialogs/dialog_internal.h"

namespace platform::dialogs {
namespace {

bool Shifted() {
    return GetKeyState(VK_SHIFT) < 0;
}

// The default button: the focused push button, else the button of the dialog's default id.
void PressDefault(HWND dialog, HWND focus, UINT focusCode) {
    if (focus && IsPushButton(focusCode)) {
        ClickButton(focus);
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : (WORD)IDOK;
    HWND button = GetDlgItem(dialog, (int16_t)id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    if (button && IsPushButton(DialogCode(button, nullptr)))
        ClickButton(button);
    else
        SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void Cancel(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(button, BN_CLICKED));
}

// An arrow key moves within the group; landing on an automatic radio button checks it.
void MoveInGroup(HWND dialog, HWND focus, bool backwards) {
    HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
    if (!next || next == focus)
        return;
    FocusControl(dialog, next);
    if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
        ClickButton(next);
}

bool KeyDown(HWND dialog, const MSG& msg, HWND focus, UINT code) {
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        FocusControl(dialog, GetNextDlgTabItem(dialog, focus, Shifted()));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN: PressDefault(dialog, focus, code); return true;
    case VK_ESCAPE: Cancel(dialog); return true;
    default: return false;
    }
}

bool Mnemonic(HWND dialog, HWND focus, char ch) {
    HWND control = FindMnemonic(dialog, focus, ch);
    if (!control)
        return false;
    ActOnMnemonic(dialog, control);
    return true;
}

// Whether the keyboard interface took the message itself.
bool Interface(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    HWND focus = GetFocus();
    if (focus && !IsChild(dialog, focus) && focus != dialog)
        focus = 0;
    UINT code = focus && focus != dialog ? DialogCode(msg.hwnd, &msg) : 0;
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.message) {
    case WM_KEYDOWN: return KeyDown(dialog, msg, focus == dialog ? 0 : focus, code);
    case WM_CHAR:
        // A plain letter is a mnemonic only where the control does not want characters.
        if (code & DLGC_WANTCHARS)
            return false;
        return msg.wParam > ' ' && Mnemonic(dialog, focus, (char)msg.wParam);
    case WM_SYSCHAR: return msg.wParam > ' ' && Mnemonic(dialog, focus, (char)msg.wParam);
    default: return false;
    }
}

} // namespace
} // namespace platform::dialogs

using namespace platform::dialogs;

// Every message for the dialog or a window inside it is taken: the keyboard interface's own
// keys are handled here, the rest are translated and dispatched. After each, the default
// push button's frame follows wherever the focus went.
BOOL WINAPI IsDialogMessage(HWND hwndDlg, MSG FAR* lpmsg) {
    if (!lpmsg || !IsWindow(hwndDlg))
        return FALSE;
    if (lpmsg->hwnd != hwndDlg && !IsChild(hwndDlg, lpmsg->hwnd))
        return FALSE;
    HWND before = GetFocus();
    if (!Interface(hwndDlg, *lpmsg)) {
        TranslateMessage(lpmsg);
        DispatchMessage(lpmsg);
    }
    HWND after = GetFocus();
    if (after != before && IsWindow(hwndDlg) && after && IsChild(hwndDlg, after))
        UpdateDefaultButton(hwndDlg, after);
    return TRUE;
}

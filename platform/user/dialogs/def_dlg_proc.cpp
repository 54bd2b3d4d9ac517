// DefDlgProc: the dialog class's window procedure. It hands each message to the dialog
// procedure first; when that returns non-zero the message counts as handled and the default
// processing below does not run.
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/user_state.h"

namespace platform::dialogs {
namespace {

// Messages whose result is the dialog procedure's own return value; for the others a handled
// message answers with DWL_MSGRESULT.
bool ReturnsProcResult(UINT message) {
    return message == WM_CTLCOLOR || message == WM_INITDIALOG;
}

// A handled deactivation (wParam 0) of WM_ACTIVATE or WM_ACTIVATEAPP is the procedure's way
// of keeping the activation; the window system then refuses the change.
bool RefusesDeactivation(UINT message, WPARAM wParam) {
    return (message == WM_ACTIVATE || message == WM_ACTIVATEAPP) && LOWORD(wParam) == 0;
}

void SaveFocus(DialogInfo& d) {
    HWND focus = GetFocus();
    if (focus && IsChild(d.hwnd, focus))
        d.savedFocus = focus;
}

// Back to the control that had the focus, or else the first tab stop.
void RestoreFocus(DialogInfo& d) {
    HWND target = d.savedFocus;
    if (!target || !IsChild(d.hwnd, target) ||
        ((DWORD)GetWindowLong(target, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
        target = GetNextDlgTabItem(d.hwnd, 0, FALSE);
    if (target && GetFocus() != target)
        FocusControl(d.hwnd, target);
    else if (!target && GetFocus() != d.hwnd)
        SetFocus(d.hwnd); // no control to take it: keys still reach the dialog
}

// WM_CLOSE means Cancel; a disabled Cancel button refuses it.
void CloseAsCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

// wParam the window (lParam non-zero), or the next (wParam 0) or previous tab stop.
void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target =
        LOWORD(lParam) ? (HWND)wParam : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    if (target && IsChild(dialog, target))
        FocusControl(dialog, target);
}

LRESULT DefaultId(const DialogInfo& d) {
    return d.defId ? MAKELRESULT(d.defId, DC_HASDEFID) : 0;
}

void SetDefaultId(DialogInfo& d, WORD id) {
    d.defId = id;
    UpdateDefaultButton(d.hwnd, GetFocus());
}

// Every control of a dialog stands on the dialog's face, in the window colour.
LRESULT Colors(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return (LRESULT)DialogFaceBrush();
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
    HBRUSH brush =
        (HBRUSH)SendMessage(dialog, WM_CTLCOLOR, (WPARAM)dc, MAKELPARAM(dialog, CTLCOLOR_DLG));
    if (!brush)
        brush = DialogFaceBrush();
    RECT rc;
    GetClientRect(dialog, &rc);
    FillRect(dc, &rc, brush);
    return TRUE;
}

LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogInfo* d = FindDialog(hwnd);
    if (!d)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(*d);
        else if (!d->initializing)
            RestoreFocus(*d);
        return 0;
    case WM_SETFOCUS:
        if (!d->initializing)
            RestoreFocus(*d);
        return 0;
    case WM_CLOSE: CloseAsCancel(hwnd); return 0;
    case WM_NEXTDLGCTL: NextControl(hwnd, wParam, lParam); return 0;
    case DM_GETDEFID: return DefaultId(*d);
    case DM_SETDEFID: SetDefaultId(*d, (WORD)wParam); return TRUE;
    case WM_GETFONT: return (LRESULT)d->font;
    case WM_CTLCOLOR: return Colors((HDC)wParam);
    case WM_ERASEBKGND: return EraseBackground(hwnd, (HDC)wParam);
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        RemoveDialog(hwnd);
        return r;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// The face of dialogs and of the controls on them: the window colour, in a brush that outlives
// every dialog.
HBRUSH DialogFaceBrush() {
    return user::SysColorBrush(COLOR_WINDOW);
}

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kDialogClassName;
    user::RegisterSystemClass(wc);
}

} // namespace platform::dialogs

using namespace platform::dialogs;

LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    DialogInfo* d = FindDialog(hwndDlg);
    if (d && d->proc) {
        SetWindowLong(hwndDlg, DWL_MSGRESULT, 0);
        BOOL handled = d->proc(hwndDlg, uMsg, wParam, lParam);
        if (handled) {
            if (RefusesDeactivation(uMsg, wParam))
                platform::user::RefuseDeactivation();
            if (ReturnsProcResult(uMsg))
                return handled;
            return IsWindow(hwndDlg) ? GetWindowLong(hwndDlg, DWL_MSGRESULT) : 0;
        }
    }
    return DefaultProcessing(hwndDlg, uMsg, wParam, lParam);
}

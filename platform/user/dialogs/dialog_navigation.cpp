// Moving through a dialog's controls: tab stops, groups, the focus and the default push
// button that follows it.
//
// Only the dialog's direct children take part, in template order; hidden and disabled
// controls are passed over.
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_internal.h"

#include <vector>

namespace platform::dialogs {
namespace {

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> list;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        list.push_back(c);
    return list;
}

DWORD Style(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}

// The control's own state: while the dialog itself is still hidden its controls count.
bool Usable(HWND control) {
    return (Style(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// The index of `control` in `list`, or -1.
int IndexOf(const std::vector<HWND>& list, HWND control) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == control)
            return (int)i;
    return -1;
}

// The child of the dialog that holds `hwnd` (a control nested in a control counts as it).
HWND DirectChild(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = GetParent(hwnd);
    return hwnd;
}

void SetButtonLook(HWND button, bool isDefault) {
    UINT code = DialogCode(button, nullptr);
    if (!IsPushButton(code) || ((code & DLGC_DEFPUSHBUTTON) != 0) == isDefault)
        return;
    SendMessage(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

} // namespace

UINT DialogCode(HWND control, const MSG* msg) {
    return control ? (UINT)SendMessage(control, WM_GETDLGCODE, 0, (LPARAM)msg) : 0;
}

bool IsPushButton(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void UpdateDefaultButton(HWND dialog, HWND newFocus) {
    DialogInfo* d = FindDialog(dialog);
    if (!d)
        return;
    HWND focused = DirectChild(dialog, newFocus);
    HWND target = 0;
    if (focused && IsPushButton(DialogCode(focused, nullptr)))
        target = focused;
    else if (d->defId)
        target = GetDlgItem(dialog, (int16_t)d->defId);
    for (HWND c : Controls(dialog))
        if (c != target)
            SetButtonLook(c, false);
    if (target)
        SetButtonLook(target, true);
}

void FocusControl(HWND dialog, HWND control) {
    if (!control)
        return;
    UINT code = DialogCode(control, nullptr);
    SetFocus(control);
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    UpdateDefaultButton(dialog, GetFocus());
}

void ClickButton(HWND button) {
    if (button && IsWindowEnabled(button))
        SendMessage(button, platform::kButtonClickMessage, 0, 0);
}

} // namespace platform::dialogs

using namespace platform::dialogs;

// The tab stop after (or before) hwndCtrl, round the end; hwndCtrl 0 starts from the top.
HWND WINAPI GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    std::vector<HWND> list = Controls(hwndDlg);
    int n = (int)list.size();
    if (n == 0)
        return 0;
    int at = IndexOf(list, DirectChild(hwndDlg, hwndCtrl));
    int step = fPrevious ? n - 1 : 1;
    int start = at < 0 ? (fPrevious ? 0 : n - 1) : at;
    for (int k = 1; k <= n; ++k) {
        HWND c = list[(size_t)((start + step * k) % n)];
        if ((Style(c) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return at >= 0 ? list[(size_t)at] : 0;
}

// The next (or previous) usable control of hwndCtrl's group, round the group's end. A group
// runs from a control with WS_GROUP up to the next one.
HWND WINAPI GetNextDlgGroupItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious) {
    std::vector<HWND> list = Controls(hwndDlg);
    int at = IndexOf(list, DirectChild(hwndDlg, hwndCtrl));
    if (at < 0)
        return 0;
    int first = at;
    while (first > 0 && !(Style(list[(size_t)first]) & WS_GROUP))
        --first;
    int last = at + 1;
    while (last < (int)list.size() && !(Style(list[(size_t)last]) & WS_GROUP))
        ++last;
    int n = last - first;
    for (int k = 1; k < n; ++k) {
        int offset = fPrevious ? (at - first - k + n * 2) % n : (at - first + k) % n;
        HWND c = list[(size_t)(first + offset)];
        if (Usable(c))
            return c;
    }
    return list[(size_t)at];
}

// Mnemonics: the character after a single '&' in a control's text ("&&" shows one '&').
#include "platform/user/dialogs/dialog_internal.h"

#include <cctype>
#include <vector>

namespace platform::dialogs {
namespace {

char MnemonicOf(HWND control) {
    char text[256];
    GetWindowText(control, text, sizeof text);
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1];
    }
    return 0;
}

bool Takes(HWND control) {
    return ((DWORD)GetWindowLong(control, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool HasPrefix(HWND control, UINT code) {
    // A static that shows its text as it is (SS_NOPREFIX) or an icon has no mnemonic.
    if (!(code & DLGC_STATIC))
        return true;
    DWORD style = (DWORD)GetWindowLong(control, GWL_STYLE);
    char cls[16];
    GetClassName(control, cls, sizeof cls);
    if (lstrcmpi(cls, "STATIC") == 0)
        return !(style & SS_NOPREFIX) && (style & 0x0F) != SS_ICON;
    return true;
}

std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> list;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        list.push_back(c);
    return list;
}

} // namespace

HWND FindMnemonic(HWND dialog, HWND from, char ch) {
    std::vector<HWND> list = Children(dialog);
    size_t n = list.size(), start = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (list[i] == from || IsChild(list[i], from))
            start = i;
    int wanted = std::tolower((unsigned char)ch);
    for (size_t k = 1; k <= n; ++k) {
        HWND c = list[(start + k) % n];
        UINT code = DialogCode(c, nullptr);
        if (!HasPrefix(c, code))
            continue;
        char m = MnemonicOf(c);
        if (m && std::tolower((unsigned char)m) == wanted && Takes(c))
            return c;
    }
    return 0;
}

void ActOnMnemonic(HWND dialog, HWND control) {
    UINT code = DialogCode(control, nullptr);
    if (code & DLGC_STATIC) {
        // The label's control is the next one that is no label itself; when that one takes
        // no input the mnemonic does nothing.
        std::vector<HWND> list = Children(dialog);
        bool after = false;
        for (HWND c : list) {
            if (after && !(DialogCode(c, nullptr) & DLGC_STATIC)) {
                if (Takes(c))
                    ActOnMnemonic(dialog, c);
                return;
            }
            after = after || c == control;
        }
        return;
    }
    if (IsPushButton(code)) {
        ClickButton(control);
        return;
    }
    FocusControl(dialog, control);
    if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON))
        ClickButton(control);
}

} // namespace platform::dialogs

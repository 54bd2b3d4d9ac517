// The dialog's controls by id: messages, texts, numbers and check marks.
#include "platform/user/dialogs/dialog_internal.h"

#include <cstdio>

using namespace platform::dialogs;

// These functions find a control by its id inside the dialog and work on it through messages,
// keeping no state of their own. Setting text and handling check marks go through
// SendDlgItemMessage, which answers 0 when the dialog has no such control. The two integer
// functions sit on top of the text functions and convert between decimal text and 16-bit values.
LRESULT WINAPI SendDlgItemMessage(HWND hwndDlg, int16_t idDlgItem, UINT uMsg, WPARAM wParam,
                                  LPARAM lParam) {
    HWND control = GetDlgItem(hwndDlg, idDlgItem);
    return control ? SendMessage(control, uMsg, wParam, lParam) : 0;
}

int16_t WINAPI GetDlgItemText(HWND hwndDlg, int16_t idDlgItem, LPSTR lpsz, int16_t cbMax) {
    if (!lpsz || cbMax <= 0)
        return 0;
    // Emptied before the lookup, so a missing control leaves the caller an empty string instead of
    // old buffer contents.
    lpsz[0] = 0;
    HWND control = GetDlgItem(hwndDlg, idDlgItem);
    if (!control)
        return 0;
    return (int16_t)SendMessage(control, WM_GETTEXT, (WPARAM)cbMax, (LPARAM)lpsz);
}

void WINAPI SetDlgItemText(HWND hwndDlg, int16_t idDlgItem, LPCSTR lpsz) {
    SendDlgItemMessage(hwndDlg, idDlgItem, WM_SETTEXT, 0, (LPARAM)(lpsz ? lpsz : ""));
}

// Leading blanks, an optional minus when signed, then digits to the end of the text; a value
// outside 16 bits does not translate.
UINT WINAPI GetDlgItemInt(HWND hwndDlg, int16_t idDlgItem, BOOL FAR* lpfTranslated, BOOL fSigned) {
    // Cleared first so that the early returns below report failure; a returned 0 alone could also
    // be a real zero.
    if (lpfTranslated)
        *lpfTranslated = FALSE;
    char text[32];
    if (!GetDlgItem(hwndDlg, idDlgItem))
        return 0;
    GetDlgItemText(hwndDlg, idDlgItem, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = fSigned && *p == '-';
    if (negative)
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Checked after each digit, so a long run of digits cannot overflow the accumulator.
        if (value > 65535)
            return 0;
    }
    if (*p != 0)
        return 0;
    if (negative)
        value = -value;
    // Signed, "-32768" passes and "32768" does not; unsigned, the limit is 65535.
    if (fSigned ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (lpfTranslated)
        *lpfTranslated = TRUE;
    // A negative result comes back as its 16-bit pattern: -1 is returned as 65535.
    return (UINT)(WORD)(int16_t)value;
}

void WINAPI SetDlgItemInt(HWND hwndDlg, int16_t idDlgItem, UINT uValue, BOOL fSigned) {
    char text[16];
    if (fSigned)
        std::snprintf(text, sizeof text, "%d", (int)(int16_t)uValue);
    else
        std::snprintf(text, sizeof text, "%u", (unsigned)(WORD)uValue);
    SetDlgItemText(hwndDlg, idDlgItem, text);
}

void WINAPI CheckDlgButton(HWND hwndDlg, int16_t idButton, UINT uCheck) {
    SendDlgItemMessage(hwndDlg, idButton, BM_SETCHECK, uCheck, 0);
}

UINT WINAPI IsDlgButtonChecked(HWND hwndDlg, int16_t idButton) {
    return (UINT)SendDlgItemMessage(hwndDlg, idButton, BM_GETCHECK, 0, 0);
}

// Dialog base units: a template's coordinates are quarters of the dialog font's average
// character width and eighths of its height, so a template keeps its proportions with any
// font. MulDiv-style rounding, as Windows 3.1 converts them.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace platform::dialogs {

int ToPixels(int value, int base, int divisor) {
    int product = value * base;
    return product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
}

// Measured on a DC of the screen that draws nowhere, so that no GetDC is counted for it.
void MeasureFont(HFONT font, int* averageWidth, int* height) {
    *averageWidth = 8;
    *height = 16;
    HDC dc = platform::CreateScreenDC(0, 0, {});
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
        *averageWidth = tm.tmAveCharWidth;
        *height = tm.tmHeight;
    }
    if (old)
        SelectObject(dc, old);
    platform::DeleteScreenDC(dc);
}

} // namespace platform::dialogs

using namespace platform::dialogs;

void WINAPI MapDialogRect(HWND hwndDlg, RECT FAR* lprc) {
    DialogInfo* d = FindDialog(hwndDlg);
    if (!d || !lprc)
        return;
    lprc->left = (int16_t)ToPixels(lprc->left, d->baseX, 4);
    lprc->right = (int16_t)ToPixels(lprc->right, d->baseX, 4);
    lprc->top = (int16_t)ToPixels(lprc->top, d->baseY, 8);
    lprc->bottom = (int16_t)ToPixels(lprc->bottom, d->baseY, 8);
}

DWORD WINAPI GetDialogBaseUnits(void) {
    int x, y;
    MeasureFont(0, &x, &y);
    return MAKELONG(x, y);
}

// The drop-down list of a combo box: a popup window above the combo box's top-level window
// (it shows above a system-modal dialog and above the saver too) that only paints; the combo
// box holds the mouse capture and the focus while the list is down and does the choosing.
#include "platform/user/controls/combo_box.h"
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/controls/control_procs.h"
#include "platform/user/system_colours.h"

namespace platform::controls {
namespace {

struct ListState {
    HWND combo = 0;
};

const PerWindow<ListState> lists;

void PaintItems(HDC dc, const ComboState& c, int16_t itemHeight, const RECT& area) {
    SetBkMode(dc, TRANSPARENT);
    COLORREF ink = GetTextColor(dc);
    int16_t y = area.top;
    for (int i = c.top; i < (int)c.items.size() && y < area.bottom; ++i) {
        RECT row = {area.left, y, area.right, (int16_t)(y + itemHeight)};
        bool hot = i == c.hot;
        if (hot)
            FillSysColor(dc, row, COLOR_HIGHLIGHT);
        SetTextColor(dc, hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        RECT text = row;
        text.left = (int16_t)(text.left + 2);
        const std::string& s = c.items[(size_t)i].text;
        DrawText(dc, s.c_str(), (int16_t)s.size(), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (hot)
            DrawFocusFrame(dc, row);
        y = (int16_t)(y + itemHeight);
    }
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    std::shared_ptr<ListState> list = lists.Get(hwnd);
    HWND combo = list ? list->combo : 0;
    // The combo box's parent gives the list's colours, as it would a list box's.
    FillRect(dc, &rc,
             combo ? ControlBrush(combo, dc, CTLCOLOR_LISTBOX) : user::SysColorBrush(COLOR_WINDOW));
    if (ComboState* c = ComboStateOf(combo)) {
        HFONT old = SelectControlFont(dc, c->font);
        PaintItems(dc, *c, ComboItemHeight(combo, *c), rc);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT CALLBACK ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        lists.Create(hwnd)->combo = (HWND)(uintptr_t)cs->lpCreateParams;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY: lists.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls

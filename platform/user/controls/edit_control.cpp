// EDIT, single line: typing, a selection by keys and mouse, horizontal scrolling, masked
// passwords, a text limit, and the notifications a dialog listens to.
//
// The caret is drawn by the control itself, as a steady bar at the insertion point while the
// control has the focus. The platform's blinking caret would put a timer into every modal loop
// and make screenshots depend on the moment they are taken; nothing in the program asks for
// the caret API, so the control keeps the caret to itself.
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/controls/control_procs.h"
#include "platform/user/controls/edit_buffer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace platform::controls {
namespace {

struct EditState {
    EditBuffer buffer;
    HFONT font = 0;
    bool focus = false;
    bool tracking = false; // the mouse is selecting (capture held)
    bool modified = false;
    char passwordChar = '*';
    size_t scroll = 0; // the first character shown
};

const PerWindow<EditState> states;

DWORD Style(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE);
}

bool Masked(HWND hwnd, const EditState& s) {
    return (Style(hwnd) & ES_PASSWORD) && s.passwordChar != 0;
}

// What the control shows: the text, or as many password characters.
std::string Shown(HWND hwnd, const EditState& s) {
    if (Masked(hwnd, s))
        return std::string(s.buffer.Length(), s.passwordChar);
    return s.buffer.Text();
}

// The text area inside the client area: within the sunken edge's inner line when the control
// has a border, with two pixels more at the sides. Edits of the templates are barely higher
// than a line of text, so nothing more comes off the height.
RECT TextArea(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool border = (Style(hwnd) & WS_BORDER) != 0;
    InflateRect(&rc, border ? -3 : -1, border ? -1 : 0);
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    return rc;
}

// A DC for measuring in the control's font; released on destruction.
class MeasureDC {
  public:
    MeasureDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
        old_ = SelectControlFont(dc_, font);
    }
    ~MeasureDC() {
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND hwnd_;
    HDC dc_;
    HFONT old_;
};

int16_t Width(HDC dc, const std::string& shown, size_t from, size_t to) {
    if (to <= from)
        return 0;
    return (int16_t)LOWORD(GetTextExtent(dc, shown.c_str() + from, (int16_t)(to - from)));
}

// Scrolls so that the caret shows: past the right edge the caret comes to rest at the edge;
// past the left edge a quarter of the width of text before it comes into view. Text that has
// shrunk pulls back so that no blank shows at the right while text hides at the left.
void ScrollToCaret(HWND hwnd, EditState& s) {
    MeasureDC m(hwnd, s.font);
    std::string shown = Shown(hwnd, s);
    RECT area = TextArea(hwnd);
    int16_t width = (int16_t)std::max(1, area.right - area.left - 1); // room for the caret
    size_t caret = s.buffer.Caret();
    s.scroll = std::min(s.scroll, shown.size());
    if (caret < s.scroll) {
        s.scroll = caret;
        while (s.scroll > 0 && Width(m.dc(), shown, s.scroll - 1, caret) <= width / 4)
            --s.scroll;
    }
    while (s.scroll < caret && Width(m.dc(), shown, s.scroll, caret) > width)
        ++s.scroll;
    while (s.scroll > 0 && Width(m.dc(), shown, s.scroll - 1, shown.size()) <= width)
        --s.scroll;
}

// The character boundary nearest to client x.
size_t PositionAt(HWND hwnd, const EditState& s, int16_t x) {
    MeasureDC m(hwnd, s.font);
    std::string shown = Shown(hwnd, s);
    int16_t left = TextArea(hwnd).left;
    if (x <= left)
        return s.scroll > 0 && x < left ? s.scroll - 1 : s.scroll;
    int16_t previous = 0;
    for (size_t i = s.scroll + 1; i <= shown.size(); ++i) {
        int16_t w = Width(m.dc(), shown, s.scroll, i);
        if (left + w >= x)
            return (x - (left + previous) < (left + w) - x) ? i - 1 : i;
        previous = w;
    }
    return shown.size();
}

void PaintText(HWND hwnd, HDC dc, const EditState& s, const RECT& area) {
    std::string shown = Shown(hwnd, s);
    int16_t line = LineHeight(dc);
    int16_t y = (int16_t)(area.top + (area.bottom - area.top - line) / 2);
    bool enabled = Enabled(hwnd);
    COLORREF ink = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    const char* from = shown.c_str() + s.scroll;
    ExtTextOut(dc, area.left, y, ETO_CLIPPED, &area, from, (UINT)(shown.size() - s.scroll),
               nullptr);
    bool showSelection = s.focus || (Style(hwnd) & ES_NOHIDESEL);
    size_t a = std::max(s.buffer.SelStart(), s.scroll), b = s.buffer.SelEnd();
    if (showSelection && b > a) {
        RECT band = {(int16_t)(area.left + Width(dc, shown, s.scroll, a)), y,
                     (int16_t)(area.left + Width(dc, shown, s.scroll, b)), (int16_t)(y + line)};
        IntersectRect(&band, &band, &area);
        FillSysColor(dc, band, COLOR_HIGHLIGHT);
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOut(dc, (int16_t)(area.left + Width(dc, shown, s.scroll, a)), y, ETO_CLIPPED, &band,
                   shown.c_str() + a, (UINT)(b - a), nullptr);
    }
    if (s.focus && s.buffer.Caret() >= s.scroll) {
        int16_t x = (int16_t)(area.left + Width(dc, shown, s.scroll, s.buffer.Caret()));
        RECT bar = {x, y, (int16_t)(x + 1), (int16_t)(y + line)};
        IntersectRect(&bar, &bar, &area);
        FillSolid(dc, bar, GetSysColor(COLOR_WINDOWTEXT));
    }
}

void Paint(HWND hwnd, const EditState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_EDIT);
    FillRect(dc, &client, brush);
    HFONT old = SelectControlFont(dc, s.font);
    PaintText(hwnd, dc, s, TextArea(hwnd));
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// The single frame WS_BORDER gives the window, in the window frame colour.
void PaintFrame(HWND hwnd) {
    HDC dc = GetWindowDC(hwnd);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    OffsetRect(&rc, (int16_t)-rc.left, (int16_t)-rc.top);
    EdgeLines(dc, rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    ReleaseDC(hwnd, dc);
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

void Show(HWND hwnd, EditState& s) {
    ScrollToCaret(hwnd, s);
    Redraw(hwnd);
}

// After the text changed: EN_UPDATE before it shows, EN_CHANGE after.
void Changed(HWND hwnd, EditState& s) {
    s.modified = true;
    ScrollToCaret(hwnd, s);
    NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd))
        return;
    Redraw(hwnd);
    NotifyParent(hwnd, EN_CHANGE);
}

void TooLong(HWND hwnd) {
    MessageBeep(0);
    NotifyParent(hwnd, EN_MAXTEXT);
}

void Replace(HWND hwnd, EditState& s, const std::string& text) {
    bool changed = false;
    bool whole = s.buffer.ReplaceSelection(text, &changed);
    if (changed)
        Changed(hwnd, s);
    if (!whole && IsWindow(hwnd))
        TooLong(hwnd);
}

bool CanType(HWND hwnd) {
    return Enabled(hwnd) && !(Style(hwnd) & ES_READONLY);
}

void OnChar(HWND hwnd, EditState& s, WPARAM ch) {
    if (!CanType(hwnd))
        return;
    if (ch == VK_BACK) {
        if (s.buffer.DeleteBack())
            Changed(hwnd, s);
        return;
    }
    if (ch < ' ')
        return; // Tab, Enter, Escape and control letters type nothing
    char c = (char)ch;
    if (Style(hwnd) & ES_UPPERCASE)
        c = (char)std::toupper((unsigned char)c);
    else if (Style(hwnd) & ES_LOWERCASE)
        c = (char)std::tolower((unsigned char)c);
    Replace(hwnd, s, std::string(1, c));
}

void OnKeyDown(HWND hwnd, EditState& s, WPARAM key) {
    if (!Enabled(hwnd))
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const EditBuffer& b = s.buffer;
    size_t caret = b.Caret();
    switch (key) {
    case VK_LEFT:
        if (control)
            caret = b.WordLeft(caret);
        else if (b.HasSelection() && !shift)
            caret = b.SelStart();
        else if (caret > 0)
            --caret;
        break;
    case VK_RIGHT:
        if (control)
            caret = b.WordRight(caret);
        else if (b.HasSelection() && !shift)
            caret = b.SelEnd();
        else
            ++caret;
        break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = b.Length(); break;
    case VK_DELETE:
        if (CanType(hwnd) && s.buffer.DeleteForward())
            Changed(hwnd, s);
        return;
    default: return;
    }
    s.buffer.MoveCaret(caret, shift);
    Show(hwnd, s);
}

void OnMouseDown(HWND hwnd, EditState& s, LPARAM lParam, bool dbl) {
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd) || GetFocus() != hwnd)
        return;
    size_t at = PositionAt(hwnd, s, (int16_t)LOWORD(lParam));
    if (dbl) {
        size_t start, end;
        s.buffer.WordAround(at, &start, &end);
        s.buffer.Select(start, end);
    } else {
        s.buffer.MoveCaret(at, GetKeyState(VK_SHIFT) < 0);
        SetCapture(hwnd);
        s.tracking = true;
    }
    Show(hwnd, s);
}

void OnMouseMove(HWND hwnd, EditState& s, LPARAM lParam) {
    if (!s.tracking)
        return;
    s.buffer.MoveCaret(PositionAt(hwnd, s, (int16_t)LOWORD(lParam)), true);
    Show(hwnd, s);
}

void StopTracking(HWND hwnd, EditState& s) {
    if (!s.tracking)
        return;
    s.tracking = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

LRESULT GetText(const EditState& s, WPARAM room, LPARAM out) {
    if (room == 0 || !out)
        return 0;
    size_t n = std::min(s.buffer.Length(), (size_t)room - 1);
    std::memcpy((char*)out, s.buffer.Text().data(), n);
    ((char*)out)[n] = 0;
    return (LRESULT)n;
}

void SetText(HWND hwnd, EditState& s, LPARAM text) {
    s.buffer.SetText(text ? (const char*)text : "");
    s.scroll = 0;
    Changed(hwnd, s);
    s.modified = false;
}

void SetSel(HWND hwnd, EditState& s, WPARAM noScroll, LPARAM range) {
    WORD start = LOWORD(range), end = HIWORD(range);
    size_t length = s.buffer.Length();
    if (start == 0xFFFF)
        s.buffer.Select(s.buffer.Caret(), s.buffer.Caret()); // -1: no selection
    else
        s.buffer.Select(start, end == 0xFFFF ? length : end);
    if (!noScroll)
        ScrollToCaret(hwnd, s);
    Redraw(hwnd);
}

void SetFocusState(HWND hwnd, EditState& s, bool focus) {
    s.focus = focus;
    if (!focus)
        StopTracking(hwnd, s);
    Show(hwnd, s);
    NotifyParent(hwnd, focus ? EN_SETFOCUS : EN_KILLFOCUS);
}

void OnCreate(EditState& s, const CREATESTRUCT* cs) {
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        s.buffer.SetText(cs->lpszName);
}

LRESULT FormattingRect(HWND hwnd, LPARAM out) {
    if (out)
        *(RECT*)out = TextArea(hwnd);
    return 0;
}

} // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<EditState> s = message == WM_NCCREATE ? states.Create(hwnd) : states.Get(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: OnCreate(*s, (const CREATESTRUCT*)lParam); return 0;
    case WM_NCDESTROY: states.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCPAINT:
        if (Style(hwnd) & WS_BORDER)
            PaintFrame(hwnd);
        return 0;
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    case WM_SIZE: ScrollToCaret(hwnd, *s); return 0;
    case WM_SETFOCUS: SetFocusState(hwnd, *s, true); return 0;
    case WM_KILLFOCUS: SetFocusState(hwnd, *s, false); return 0;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_CHAR: OnChar(hwnd, *s, wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, *s, wParam); return 0;
    case WM_LBUTTONDOWN: OnMouseDown(hwnd, *s, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: OnMouseDown(hwnd, *s, lParam, true); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, *s, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: StopTracking(hwnd, *s); return 0;
    case WM_SETTEXT: SetText(hwnd, *s, lParam); return TRUE;
    case WM_GETTEXT: return GetText(*s, wParam, lParam);
    case WM_GETTEXTLENGTH: return (LRESULT)s->buffer.Length();
    case WM_SETFONT:
        s->font = (HFONT)wParam;
        ScrollToCaret(hwnd, *s);
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL: return MAKELRESULT(s->buffer.SelStart(), s->buffer.SelEnd());
    case EM_SETSEL: SetSel(hwnd, *s, wParam, lParam); return TRUE;
    case EM_REPLACESEL: Replace(hwnd, *s, lParam ? (const char*)lParam : ""); return 0;
    case EM_LIMITTEXT: s->buffer.SetLimit(wParam); return 0;
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_SETPASSWORDCHAR:
        s->passwordChar = (char)wParam;
        Show(hwnd, *s);
        return 0;
    case EM_GETPASSWORDCHAR: return (BYTE)s->passwordChar;
    case EM_GETRECT: return FormattingRect(hwnd, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls

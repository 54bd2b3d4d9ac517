// BUTTON: push buttons, check boxes, radio buttons and group boxes.
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/controls/control_procs.h"
#include "platform/user/controls/controls.h"

#include <string>

namespace platform::controls {
namespace {

// Runs the window procedure of the button class and paints its kinds from a small state kept per
// window. ButtonProc looks that state up for each message and hands it to helpers that change a
// field and then repaint at once, so what shows follows the state. Mouse and space key both go
// through SetPushed while held and end in Click, which updates automatic checks before telling the
// parent. StopPressing is the common way out of a press, whether by release, loss of focus,
// cancelling or disabling. The kind is read afresh from the window style each time, so a style
// change takes effect without touching the state.
constexpr WORD kStatePushed = 0x0004; // BM_GETSTATE: shown pressed
constexpr WORD kStateFocus = 0x0008;  // BM_GETSTATE: has the focus
constexpr int16_t kBoxSize = 13;      // the check box's square and the radio button's circle
constexpr int16_t kBoxGap = 4;        // between the box and its text

struct ButtonState {
    HFONT font = 0;
    // 0 is clear, 1 checked and 2 indeterminate; SetCheck and Click let 2 through for the
    // three-state kinds alone.
    WORD check = 0;
    // Separate from tracking: dragging the pointer off a held button clears this while tracking
    // stays set, so dragging back shows it pressed again.
    bool pushed = false;
    bool focus = false;
    bool tracking = false; // the mouse presses it (capture held)
    // Set between the space key's press and release; StopPressing clears it, so a release that
    // comes after the focus was lost clicks nothing.
    bool spaceDown = false;
};

// An entry is made at WM_NCCREATE and dropped at WM_NCDESTROY, so a window without one is not a
// live button.
const PerWindow<ButtonState> states;

DWORD Kind(HWND hwnd) {
    // The kind is a number in the low four style bits, not a set of flags, so it must be compared
    // whole; BS_LEFTTEXT lies above these bits and is tested separately.
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE) & 0x0F;
}

bool IsPush(DWORD kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON ||
           kind == BS_OWNERDRAW;
}
bool IsCheckBox(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

std::string TextOf(HWND hwnd) {
    // One character more than the text leaves room for the terminating zero, and the returned
    // count then trims it off: a five-letter label uses a buffer of six and ends up with size
    // five.
    std::string text(GetWindowTextLength(hwnd) + 1u, '\0');
    text.resize((size_t)GetWindowText(hwnd, text.data(), (int16_t)text.size()));
    return text;
}

// The rectangle the label takes inside `area` when drawn with `format`.
RECT LabelExtent(HDC dc, const std::string& text, const RECT& area, UINT format) {
    RECT extent = area;
    // DT_CALCRECT only measures and draws nothing. Vertical centring is taken out here because the
    // lines below place the measured box themselves.
    DrawText(dc, text.c_str(), (int16_t)text.size(), &extent, (format & ~DT_VCENTER) | DT_CALCRECT);
    int16_t w = (int16_t)(extent.right - extent.left), h = (int16_t)(extent.bottom - extent.top);
    RECT out;
    // In an area from 0 to 40, a centred label 20 wide gets left 10 and right 30; without
    // DT_CENTER it starts at the area's left.
    out.left = (format & DT_CENTER) ? (int16_t)((area.left + area.right - w) / 2) : area.left;
    out.top = (int16_t)((area.top + area.bottom - h) / 2);
    out.right = (int16_t)(out.left + w);
    out.bottom = (int16_t)(out.top + h);
    return out;
}

void DrawLabel(HDC dc, const std::string& text, const RECT& area, UINT format, bool focus) {
    RECT box = area;
    DrawText(dc, text.c_str(), (int16_t)text.size(), &box, format);
    // An empty label would otherwise get a tiny focus frame around nothing.
    if (!focus || text.empty())
        return;
    RECT frame = LabelExtent(dc, text, area, format);
    InflateRect(&frame, 1, 1);
    // Growing the frame by a pixel can push it past the area when the label fills it, so it is cut
    // back to stay off the button's edges.
    IntersectRect(&frame, &frame, &area);
    DrawFocusFrame(dc, frame);
}

// The outline of a push button: black, with the corner pixels left out so it looks rounded.
void RoundedFrame(HDC dc, const RECT& rc) {
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    int16_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    // Right and bottom are exclusive: for a button from 0 to 10 this line covers x 1 to 8, leaving
    // the pixels at 0 and 9 to the background.
    FillSolid(dc, RECT{(int16_t)(l + 1), t, (int16_t)(r - 1), (int16_t)(t + 1)}, black);
    FillSolid(dc, RECT{(int16_t)(l + 1), (int16_t)(b - 1), (int16_t)(r - 1), b}, black);
    FillSolid(dc, RECT{l, (int16_t)(t + 1), (int16_t)(l + 1), (int16_t)(b - 1)}, black);
    FillSolid(dc, RECT{(int16_t)(r - 1), (int16_t)(t + 1), r, (int16_t)(b - 1)}, black);
}

void PaintPush(HWND hwnd, HDC dc, const ButtonState& s, const RECT& rc) {
    // The whole rectangle is filled first because the four corner pixels left out by RoundedFrame
    // keep this brush's colour.
    FillRect(dc, &rc, ControlBrush(hwnd, dc, CTLCOLOR_BTN));
    RoundedFrame(dc, rc);
    RECT face = {(int16_t)(rc.left + 1), (int16_t)(rc.top + 1), (int16_t)(rc.right - 1),
                 (int16_t)(rc.bottom - 1)};
    if (Kind(hwnd) == BS_DEFPUSHBUTTON) // the default button's heavier frame
        face = EdgeLines(dc, face, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    RECT inner;
    if (s.pushed) {
        inner = EdgeLines(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
        FillSysColor(dc, inner, COLOR_BTNFACE);
        // Moved only after the face has been filled, so the label shifts right and down by a pixel
        // while the face stays in place.
        OffsetRect(&inner, 1, 1);
    } else {
        inner = DrawRaisedEdge(dc, face, 2);
        FillSysColor(dc, inner, COLOR_BTNFACE);
    }
    SetBkMode(dc, TRANSPARENT);
    bool enabled = Enabled(hwnd);
    COLORREF faceColour = GetSysColor(COLOR_BTNFACE), grey = GetSysColor(COLOR_GRAYTEXT);
    // Grey text that would vanish into the face is the button text, greyed out.
    bool dithered = !enabled && grey == faceColour;
    // The dithered case draws in full button text colour first; GreyOut then works over the
    // finished label, so it has to come last.
    COLORREF ink = enabled || dithered ? GetSysColor(COLOR_BTNTEXT) : grey;
    SetTextColor(dc, ink);
    std::string text = TextOf(hwnd);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    DrawLabel(dc, text, inner, format, s.focus);
    if (dithered) {
        RECT label = LabelExtent(dc, text, inner, format);
        // Keeps the greying inside the face when the text is larger than the button.
        IntersectRect(&label, &label, &inner);
        GreyOut(dc, label, ink, faceColour);
    }
}

// The check mark: an X from corner to corner of the box's inside.
void Cross(HDC dc, const RECT& inside, COLORREF ink) {
    int16_t n = (int16_t)(inside.right - inside.left);
    // Both diagonals advance one row per step, so the inside must be square. With a width of 11
    // they start in the two top corners and meet on one pixel at step 5.
    for (int16_t i = 0; i < n; ++i) {
        SetPixel(dc, (int16_t)(inside.left + i), (int16_t)(inside.top + i), ink);
        SetPixel(dc, (int16_t)(inside.right - 1 - i), (int16_t)(inside.top + i), ink);
    }
}

// A square framed in the window frame colour, the frame doubled while the button is pressed;
// inside it an X when checked, a grey checkerboard when indeterminate.
void PaintCheckBox(HDC dc, const ButtonState& s, const RECT& box, bool enabled) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    RECT inside = EdgeLines(dc, box, frame, frame);
    FillSysColor(dc, inside, COLOR_WINDOW);
    // Only the checkerboard uses this smaller area, so it does not draw over the second frame line
    // of a pressed box; the X still spans the full inside.
    RECT mark = inside;
    if (s.pushed)
        mark = EdgeLines(dc, inside, frame, frame);
    if (s.check == 1) {
        Cross(dc, inside, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    } else if (s.check == 2) {
        // Odd rows start one pixel further right: the first row marks offsets 0, 2, 4 and the
        // second 1, 3, 5.
        for (int16_t y = mark.top; y < mark.bottom; ++y)
            for (int16_t x = (int16_t)(mark.left + ((y - mark.top) & 1)); x < mark.right; x += 2)
                SetPixel(dc, x, y, GetSysColor(COLOR_WINDOWTEXT));
    }
}

// A circle twelve pixels across in the window frame colour (K), the window colour inside (W),
// its line doubled while the button is pressed (P), and a dot when checked (D).
void PaintRadio(HDC dc, const ButtonState& s, const RECT& box, bool enabled) {
    static const char* rows[12] = {
        "....KKKK....", "..KKPPPPKK..", ".KPPWWWWPPK.", ".KPWDDDDWPK.",
        "KPWDDDDDDWPK", "KPWDDDDDDWPK", "KPWDDDDDDWPK", "KPWDDDDDDWPK",
        ".KPWDDDDWPK.", ".KPPWWWWPPK.", "..KKPPPPKK..", "....KKKK....",
    };
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), well = GetSysColor(COLOR_WINDOW);
    // An unchecked button paints its dot in the well's colour, so the same table serves both
    // states.
    COLORREF dot = s.check ? GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT) : well;
    for (int16_t y = 0; y < 12; ++y)
        for (int16_t x = 0; x < 12; ++x) {
            char c = rows[y][x];
            COLORREF colour = c == 'K'   ? frame
                              : c == 'P' ? (s.pushed ? frame : well)
                              : c == 'W' ? well
                              : c == 'D' ? dot
                                         : CLR_INVALID;
            // Dots in the table map to CLR_INVALID and are skipped, leaving the background that
            // PaintBoxed filled around the circle.
            if (colour != CLR_INVALID)
                SetPixel(dc, (int16_t)(box.left + x), (int16_t)(box.top + y), colour);
        }
}

void PaintBoxed(HWND hwnd, HDC dc, const ButtonState& s, const RECT& rc, bool radio) {
    FillRect(dc, &rc, ControlBrush(hwnd, dc, CTLCOLOR_BTN));
    bool enabled = Enabled(hwnd);
    bool leftText = (GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
    // The radio size has to match the twelve rows and columns of PaintRadio's table.
    int16_t size = radio ? (int16_t)12 : kBoxSize;
    // Centres the box vertically: in a control 20 high, a 13-pixel square starts at 3 and ends at
    // 16.
    int16_t top = (int16_t)((rc.top + rc.bottom - size) / 2);
    int16_t left = leftText ? (int16_t)(rc.right - size) : rc.left;
    RECT box = {left, top, (int16_t)(left + size), (int16_t)(top + size)};
    if (radio)
        PaintRadio(dc, s, box, enabled);
    else
        PaintCheckBox(dc, s, box, enabled);
    // The label gets whatever width remains on the other side of the box, less the gap.
    RECT label = rc;
    if (leftText)
        label.right = (int16_t)(box.left - kBoxGap);
    else
        label.left = (int16_t)(box.right + kBoxGap);
    SetBkMode(dc, TRANSPARENT);
    SetLabelColour(dc, enabled);
    DrawLabel(dc, TextOf(hwnd), label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, s.focus);
}

// A group box draws a single frame in the window frame colour and its title on the face: the
// controls it surrounds show through it (it is transparent to its siblings and to the mouse).
void PaintGroup(HWND hwnd, HDC dc, const RECT& rc) {
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_BTN);
    std::string text = TextOf(hwnd);
    int16_t line = LineHeight(dc);
    // The top line runs through the middle of the title's height: with a line height of 16 it lies
    // 8 pixels down.
    RECT frame = {rc.left, (int16_t)(rc.top + line / 2), rc.right, rc.bottom};
    EdgeLines(dc, frame, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    // Without a title the frame must stay unbroken; the margins below would otherwise cut a
    // four-pixel gap in it.
    if (text.empty())
        return;
    RECT area = {(int16_t)(rc.left + 8), rc.top, (int16_t)(rc.right - 8), (int16_t)(rc.top + line)};
    RECT extent = area;
    DrawText(dc, text.c_str(), (int16_t)text.size(), &extent,
             DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // Wipes the frame line behind the title with two pixels to spare on each side. This has to
    // follow the frame and precede the text.
    RECT behind = {(int16_t)(extent.left - 2), area.top, (int16_t)(extent.right + 2), area.bottom};
    IntersectRect(&behind, &behind, &rc);
    FillRect(dc, &behind, brush);
    SetBkMode(dc, TRANSPARENT);
    SetLabelColour(dc, Enabled(hwnd));
    DrawText(dc, text.c_str(), (int16_t)text.size(), &area, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND hwnd, const ButtonState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Selected before any painting because the label and line measurements depend on the font; the
    // old one goes back before EndPaint gives up the device context.
    HFONT old = SelectControlFont(dc, s.font);
    DWORD kind = Kind(hwnd);
    if (kind == BS_GROUPBOX)
        PaintGroup(hwnd, dc, rc);
    else if (IsCheckBox(kind) || IsRadio(kind))
        PaintBoxed(hwnd, dc, s, rc, IsRadio(kind));
    else
        PaintPush(hwnd, dc, s, rc);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// State changes show at once, as the buttons of Windows 3.1 draw straight away.
void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    // Sends WM_PAINT before returning, so callers must have stored the new state already.
    UpdateWindow(hwnd);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
    // Mouse moves during a press call this again and again; only a real change repaints.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    Redraw(hwnd);
}

// The other automatic radio buttons of the group lose their check.
void UncheckGroupSiblings(HWND hwnd) {
    HWND first = hwnd;
    // Walks back to the sibling that opens the group, or to the first sibling if none has
    // WS_GROUP.
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The next WS_GROUP opens another group. With A and D carrying the style among A, B, C, D,
        // a click on C clears A and B and stops at D.
        if (h != first && (GetWindowLong(h, GWL_STYLE) & WS_GROUP))
            break;
        // Kind looks at style bits that other window classes use for their own purposes, so the
        // state lookup confirms that the sibling really is a button.
        if (h != hwnd && Kind(h) == BS_AUTORADIOBUTTON && states.Get(h))
            SendMessage(h, BM_SETCHECK, 0, 0);
    }
}

// What a click does: automatic buttons change their check first, then the parent hears of it.
void Click(HWND hwnd, ButtonState& s) {
    switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
        s.check = s.check ? 0 : 1;
        Redraw(hwnd);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        s.check = (WORD)((s.check + 1) % 3);
        Redraw(hwnd);
        break;
    case BS_AUTORADIOBUTTON:
        if (s.check != 1) {
            s.check = 1;
            Redraw(hwnd);
        }
        UncheckGroupSiblings(hwnd);
        break;
    // Other kinds keep their check as it is; for a plain check box or radio button, the parent
    // sets it with BM_SETCHECK.
    default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

void StopPressing(HWND hwnd, ButtonState& s) {
    // Remembered before the flag is cleared, since it decides below whether there is a capture to
    // give back. The GetCapture test avoids releasing one that has since passed to another window.
    bool hadCapture = s.tracking;
    s.tracking = false;
    s.spaceDown = false;
    SetPushed(hwnd, s, false);
    if (hadCapture && GetCapture() == hwnd)
        ReleaseCapture();
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // The signed casts matter while the mouse is captured: a pointer one pixel left of the button
    // arrives as 0xFFFF and must become -1, not 65535.
    POINT p = {(int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam)};
    return PtInRect(&rc, p) != FALSE;
}

void MouseDown(HWND hwnd, ButtonState& s) {
    if (Kind(hwnd) == BS_GROUPBOX)
        return;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    SetCapture(hwnd);
    s.tracking = true;
    SetPushed(hwnd, s, true);
}

void MouseUp(HWND hwnd, ButtonState& s, LPARAM lParam) {
    if (!s.tracking)
        return;
    bool click = Inside(hwnd, lParam);
    // The press ends before the parent is told, so the button is up and the capture free if the
    // handler opens a dialog. The hit test comes first and decides whether it was a click.
    StopPressing(hwnd, s);
    if (click)
        Click(hwnd, s);
}

void KeyDown(HWND hwnd, ButtonState& s, WPARAM key, LPARAM lParam) {
    // Bit 30 is set when the key was already down, which drops auto-repeat. Space is also ignored
    // while the mouse holds the button.
    if (key != VK_SPACE || (lParam & (1L << 30)) || s.tracking || Kind(hwnd) == BS_GROUPBOX)
        return;
    s.spaceDown = true;
    SetPushed(hwnd, s, true);
}

void KeyUp(HWND hwnd, ButtonState& s, WPARAM key) {
    if (key != VK_SPACE || !s.spaceDown)
        return;
    s.spaceDown = false;
    // Read before it is cleared; if BM_SETSTATE released the button meanwhile, letting go of the
    // key does not click.
    bool click = s.pushed;
    SetPushed(hwnd, s, false);
    if (click)
        Click(hwnd, s);
}

LRESULT DialogCode(HWND hwnd) {
    DWORD kind = Kind(hwnd);
    if (kind == BS_GROUPBOX)
        return DLGC_STATIC;
    // Must come before the IsPush test, which also accepts the default button and would report it
    // as not default.
    if (kind == BS_DEFPUSHBUTTON)
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (IsPush(kind))
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(kind))
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

void SetCheck(HWND hwnd, ButtonState& s, WPARAM check) {
    DWORD kind = Kind(hwnd);
    if (!IsCheckBox(kind) && !IsRadio(kind))
        return;
    // A check of 5 becomes 2 on a three-state box and 1 on the others.
    WORD value = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? (WORD)(check > 2 ? 2 : check)
                                                              : (WORD)(check ? 1 : 0);
    if (value == s.check)
        return;
    s.check = value;
    Redraw(hwnd);
}

void SetStyle(HWND hwnd, WPARAM style, LPARAM lParam) {
    DWORD old = (DWORD)GetWindowLong(hwnd, GWL_STYLE);
    // Replaces the kind alone and keeps the remaining style bits, such as visibility and WS_GROUP.
    SetWindowLong(hwnd, GWL_STYLE, (LONG)((old & ~0x0FuL) | (style & 0x0F)));
    if (LOWORD(lParam))
        Redraw(hwnd);
}

void OnCreate(HWND hwnd) {
    // Group boxes let what they surround show through and the mouse reach it.
    if (Kind(hwnd) == BS_GROUPBOX)
        SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Holding a shared pointer keeps the state alive through this call even if a handler in the
    // parent destroys the button and WM_NCDESTROY drops the entry.
    std::shared_ptr<ButtonState> s =
        message == WM_NCCREATE ? states.Create(hwnd) : states.Get(hwnd);
    // Messages that arrive before creation or after the entry is dropped get default handling.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: OnCreate(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY: states.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        if (Kind(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *s); return 0;
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    case WM_SETFOCUS:
        s->focus = true;
        Redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        StopPressing(hwnd, *s);
        // StopPressing repaints only if the button was pushed, so the focus frame needs its own
        // redraw to vanish.
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick repeated clicks are not lost.
    case WM_LBUTTONDBLCLK: MouseDown(hwnd, *s); return 0;
    case WM_MOUSEMOVE:
        if (s->tracking)
            SetPushed(hwnd, *s, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: MouseUp(hwnd, *s, lParam); return 0;
    case WM_CANCELMODE: StopPressing(hwnd, *s); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, *s, wParam, lParam); return 0;
    case WM_KEYUP: KeyUp(hwnd, *s, wParam); return 0;
    case WM_ENABLE:
        if (!wParam)
            StopPressing(hwnd, *s);
        Redraw(hwnd);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the redraw then reads it back through
        // TextOf.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case WM_SETFONT:
        s->font = (HFONT)wParam;
        if (LOWORD(lParam))
            Redraw(hwnd);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case BM_GETCHECK: return s->check;
    case BM_SETCHECK: SetCheck(hwnd, *s, wParam); return 0;
    case BM_GETSTATE:
        // A checked button that is held down and has the focus answers 1 + 4 + 8 = 13.
        return (LRESULT)(s->check | (s->pushed ? kStatePushed : 0) | (s->focus ? kStateFocus : 0));
    case BM_SETSTATE: SetPushed(hwnd, *s, wParam != 0); return 0;
    case BM_SETSTYLE: SetStyle(hwnd, wParam, lParam); return 0;
    case kButtonClickMessage:
        // Clicks without showing a press, so the enabled test that mouse input normally gets from
        // the system is made here.
        if (Enabled(hwnd) && Kind(hwnd) != BS_GROUPBOX)
            Click(hwnd, *s);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls

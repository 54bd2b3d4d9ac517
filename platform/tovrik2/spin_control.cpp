// The library's spin control, class "SSAV_CLASS_Spinbox": a number field with an up and a down
// arrow at its right end, in the look of the edit fields of Windows 3.1.
//
// The value always stays within the range: SPIN_SETRANGE pulls it in, SPIN_SETVALUE is clamped.
// The user changes it
// - with the mouse on the arrows: one step on the press, and while the button stays down over
//   the arrow, a step after a pause and then steadily, until the button comes up;
// - with Up and Down (one step; the keyboard's own repeat repeats it), Page Up and Page Down
//   (five steps), Home and End (the ends of the range);
// - by typing digits, which replace the shown number as in an edit whose text is selected: the
//   digits typed since the control last showed its value form the new number, a digit that would
//   take it past the maximum starts a new one, and Backspace takes the last digit back. While
//   typing, the field shows the digits as typed and the value is that number brought within the
//   range; leaving the field, or any other way of changing the value, shows the value again.
// Each change the user makes is reported to the parent as WM_COMMAND with EN_CHANGE.
#include "platform/tovrik2/spin_state.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/user/user_state.h"

#include <initializer_list>

namespace platform {

namespace {

const char SpinClassName[] = "SSAV_CLASS_Spinbox";
const UINT RepeatTimer = 1;
const UINT FirstRepeatDelay = 400; // ms the button is held before the arrow repeats
const UINT RepeatInterval = 75;    // ms between repeated steps
const int PageStep = 5;

int16_t Clamp(const SpinState& s, int value) {
    if (value > s.maximum)
        value = s.maximum;
    if (value < s.minimum)
        value = s.minimum;
    return (int16_t)value;
}

void Notify(HWND spin) {
    HWND parent = GetParent(spin);
    if (parent != 0)
        SendMessage(parent, WM_COMMAND, (WPARAM)GetWindowWord(spin, GWW_ID),
                    MAKELPARAM(spin, EN_CHANGE));
}

// Stores `s` with its value brought within the range, repaints when what shows changed, and
// reports a change that the user made.
void Update(HWND spin, SpinState s, bool byUser) {
    SpinState old = ReadSpinState(spin);
    s.value = Clamp(s, s.value);
    WriteSpinState(spin, s);
    if (s.value != old.value || s.typed != old.typed || s.pressed != old.pressed ||
        s.pressedShown != old.pressedShown || s.minimum != old.minimum || s.maximum != old.maximum)
        InvalidateRect(spin, 0, FALSE);
    if (byUser && s.value != old.value)
        Notify(spin);
}

void Step(HWND spin, int by) {
    SpinState s = ReadSpinState(spin);
    s.typed = -1;
    s.value = Clamp(s, s.value + by);
    Update(spin, s, true);
}

void SetTo(HWND spin, int value, bool byUser) {
    SpinState s = ReadSpinState(spin);
    s.typed = -1;
    s.value = Clamp(s, value);
    Update(spin, s, byUser);
}

void SetRange(HWND spin, LPARAM range) {
    SpinState s = ReadSpinState(spin);
    s.minimum = (int16_t)LOWORD(range);
    s.maximum = (int16_t)HIWORD(range);
    Update(spin, s, false);
}

SpinArrow ArrowAt(HWND spin, int x, int y) {
    for (SpinArrow arrow : {SpinArrow::Up, SpinArrow::Down}) {
        RECT r = SpinArrowRect(spin, arrow);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return arrow;
    }
    return SpinArrow::None;
}

int StepOf(SpinArrow arrow) {
    return arrow == SpinArrow::Up ? 1 : -1;
}

void ButtonDown(HWND spin, int x, int y) {
    if (GetFocus() != spin)
        SetFocus(spin);
    SpinArrow arrow = ArrowAt(spin, x, y);
    if (arrow == SpinArrow::None)
        return; // on the number: only the focus
    SpinState s = ReadSpinState(spin);
    s.pressed = arrow;
    s.pressedShown = true;
    Update(spin, s, false);
    SetCapture(spin);
    Step(spin, StepOf(arrow));
    SetTimer(spin, RepeatTimer, FirstRepeatDelay, 0);
}

// The pressed arrow shows pushed in only while the pointer is over it, and repeats only then.
void PointerMoved(HWND spin, int x, int y) {
    SpinState s = ReadSpinState(spin);
    if (s.pressed == SpinArrow::None)
        return;
    s.pressedShown = ArrowAt(spin, x, y) == s.pressed;
    Update(spin, s, false);
}

void EndPress(HWND spin) {
    SpinState s = ReadSpinState(spin);
    if (s.pressed == SpinArrow::None)
        return;
    KillTimer(spin, RepeatTimer);
    s.pressed = SpinArrow::None;
    s.pressedShown = false;
    Update(spin, s, false);
    if (GetCapture() == spin)
        ReleaseCapture();
}

void RepeatTick(HWND spin) {
    SpinState s = ReadSpinState(spin);
    if (s.pressed == SpinArrow::None) {
        KillTimer(spin, RepeatTimer);
        return;
    }
    if (s.pressedShown)
        Step(spin, StepOf(s.pressed));
    SetTimer(spin, RepeatTimer, RepeatInterval, 0);
}

void Key(HWND spin, WPARAM key) {
    SpinState s = ReadSpinState(spin);
    switch (key) {
    case VK_UP: Step(spin, 1); break;
    case VK_DOWN: Step(spin, -1); break;
    case VK_PRIOR: Step(spin, PageStep); break;
    case VK_NEXT: Step(spin, -PageStep); break;
    case VK_HOME: SetTo(spin, s.minimum, true); break;
    case VK_END: SetTo(spin, s.maximum, true); break;
    }
}

void Digit(HWND spin, int digit) {
    SpinState s = ReadSpinState(spin);
    int typed = s.typed >= 0 ? s.typed * 10 + digit : digit;
    if (typed > s.maximum)
        typed = digit;
    s.typed = (int16_t)typed;
    s.value = Clamp(s, typed);
    Update(spin, s, true);
}

void Backspace(HWND spin) {
    SpinState s = ReadSpinState(spin);
    if (s.typed < 0)
        return;
    if (s.typed < 10) {
        s.typed = -1; // nothing typed is left: the value shows again
    } else {
        s.typed = (int16_t)(s.typed / 10);
        s.value = Clamp(s, s.typed);
    }
    Update(spin, s, true);
}

void EndTyping(HWND spin) {
    SpinState s = ReadSpinState(spin);
    s.typed = -1;
    Update(spin, s, false);
}

void SetFont(HWND spin, WPARAM font, LPARAM redraw) {
    SpinState s = ReadSpinState(spin);
    s.font = (HFONT)font;
    WriteSpinState(spin, s);
    if (redraw)
        InvalidateRect(spin, 0, FALSE);
}

LRESULT CALLBACK SpinProc(HWND spin, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: WriteSpinState(spin, SpinState()); return 0;
    case SPIN_SETRANGE: SetRange(spin, lParam); return 0;
    case SPIN_SETVALUE: SetTo(spin, (int16_t)wParam, false); return 0;
    case SPIN_GETVALUE: return (LRESULT)(WORD)ReadSpinState(spin).value;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: SetFont(spin, wParam, lParam); return 0;
    case WM_GETFONT: return (LRESULT)ReadSpinState(spin).font;
    case WM_PAINT: PaintSpin(spin); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(spin, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam));
        return 0;
    case WM_MOUSEMOVE:
        PointerMoved(spin, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndPress(spin); return 0;
    case WM_TIMER:
        if (wParam == RepeatTimer)
            RepeatTick(spin);
        return 0;
    case WM_KEYDOWN: Key(spin, wParam); return 0;
    case WM_CHAR:
        if (wParam >= '0' && wParam <= '9') {
            Digit(spin, (int)(wParam - '0'));
            return 0;
        }
        if (wParam == VK_BACK) {
            Backspace(spin);
            return 0;
        }
        break;
    case WM_SETFOCUS: InvalidateRect(spin, 0, FALSE); return 0;
    case WM_KILLFOCUS:
        EndPress(spin);
        EndTyping(spin);
        InvalidateRect(spin, 0, FALSE);
        return 0;
    case WM_ENABLE:
        if (!wParam)
            EndPress(spin);
        InvalidateRect(spin, 0, FALSE);
        return 0;
    case WM_DESTROY: KillTimer(spin, RepeatTimer); return 0;
    }
    return DefWindowProc(spin, message, wParam, lParam);
}

} // namespace

// The library's class is there before any program runs, so no fault armed for the program's
// RegisterClass calls reaches it.
void RegisterSpinControlClass() {
    WNDCLASS existing;
    if (GetClassInfo(0, SpinClassName, &existing))
        return;
    WNDCLASS spin = {};
    spin.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    spin.lpfnWndProc = SpinProc;
    spin.cbWndExtra = kSpinExtraBytes;
    spin.hInstance = 0; // the library's own, for every module
    spin.lpszClassName = SpinClassName;
    user::RegisterSystemClass(spin);
}

} // namespace platform

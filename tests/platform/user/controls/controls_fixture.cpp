/*
 * Builds a parent window with controls on it, drives them with simulated mouse and keyboard input,
 * and reads back what they sent and drew. SetUp() makes the parent and the font that the other
 * helpers share, and Control() adds a child that is painted and idle when it returns. The input
 * helpers turn control coordinates into screen points, queue events and drain them, so a test can
 * check results straight after a call. Notifications are read from the log of messages the parent
 * received, and colours from screen pixels.
 */
#include "tests/platform/user/controls/controls_fixture.h"

#include <algorithm>

void ControlsTest::SetUp() {
    UserTest::SetUp();
    parent = Make(WS_POPUP | WS_VISIBLE, 20, 20, 400, 300);
    ASSERT_NE(parent, 0);
    // The 8-point dialog font, as the dialog manager hands it to its controls.
    font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                      VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    ASSERT_NE(font, 0);
}

void ControlsTest::TearDown() {
    // SetUp() may stop before the font is made, so it can still be null here.
    if (font)
        DeleteObject(font);
    UserTest::TearDown();
}

HWND ControlsTest::Control(const char* cls, const char* text, DWORD style, int x, int y, int w,
                           int h, int id) {
    HWND h_ = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, (int16_t)x, (int16_t)y,
                           (int16_t)w, (int16_t)h, parent, (HMENU)id, session->Instance(), nullptr);
    // The font is set without asking for a redraw, since the update below paints the control. A
    // failed creation skips this and returns 0 for the test to check.
    if (h_)
        SendMessage(h_, WM_SETFONT, font, FALSE);
    UpdateWindow(parent);
    Drain();
    return h_;
}

std::vector<std::pair<int, int>> ControlsTest::Commands() const {
    std::vector<std::pair<int, int>> out;
    for (const Seen& s : seen)
        if (s.hwnd == parent && s.message == WM_COMMAND)
            out.emplace_back((int)(int16_t)s.wParam, (int)HIWORD(s.lParam));
    return out;
}

int ControlsTest::CommandCount(int id, int code) const {
    int n = 0;
    for (const auto& c : Commands())
        n += c.first == id && c.second == code;
    return n;
}

namespace {
POINT ScreenPoint(HWND control, int x, int y) {
    POINT p{(int16_t)x, (int16_t)y};
    ClientToScreen(control, &p);
    return p;
}
} // namespace

// Leaves the button down, so MoveTo() and Release() can continue the same press as a drag, even
// over another control.
void ControlsTest::Press(HWND control, int x, int y) {
    POINT p = ScreenPoint(control, x, y);
    Mouse(platform::InputKind::MouseMove, p.x, p.y);
    Mouse(platform::InputKind::ButtonDown, p.x, p.y);
    Drain();
}

void ControlsTest::Release(HWND control, int x, int y) {
    POINT p = ScreenPoint(control, x, y);
    Mouse(platform::InputKind::MouseMove, p.x, p.y);
    Mouse(platform::InputKind::ButtonUp, p.x, p.y);
    Drain();
}

void ControlsTest::MoveTo(HWND control, int x, int y) {
    POINT p = ScreenPoint(control, x, y);
    Mouse(platform::InputKind::MouseMove, p.x, p.y);
    Drain();
}

void ControlsTest::Click(HWND control, int x, int y) {
    Press(control, x, y);
    Release(control, x, y);
}

// One key press and release. Each half is drained separately, so the key-down has been handled
// before the key-up is sent. A `ch` of 0 suits keys without a character, such as the arrows.
void ControlsTest::Stroke(uint16_t vk, char ch, bool shift, bool control, bool alt) {
    platform::InputEvent e;
    e.vk = vk;
    e.ch = ch;
    e.shift = shift;
    e.control = control;
    e.alt = alt;
    e.kind = platform::InputKind::KeyDown;
    Input(e);
    Drain();
    e.kind = platform::InputKind::KeyUp;
    Input(e);
    Drain();
}

void ControlsTest::Type(const std::string& text) {
    for (char c : text) {
        // Letters use their capital as the key code: 'd' is sent as key 'D' with character 'd',
        // and only a capital adds shift. Other characters use their own code, and the BYTE cast
        // keeps one above 127 from turning into a large value by sign extension.
        uint16_t vk = (c >= 'a' && c <= 'z') ? (uint16_t)(c - 'a' + 'A') : (uint16_t)(BYTE)c;
        Stroke(vk, c, c >= 'A' && c <= 'Z');
    }
}

std::string ControlsTest::Text(HWND control) const {
    char buffer[256] = {};
    GetWindowText(control, buffer, sizeof buffer);
    return buffer;
}

uint32_t ControlsTest::At(HWND control, int x, int y) const {
    POINT p = ScreenPoint(control, x, y);
    return Pixel(p.x, p.y);
}

RECT ControlsTest::Ink(HWND control, uint32_t paper) const {
    RECT rc;
    GetClientRect(control, &rc);
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
    // first ink pixel sets all four sides. Right and bottom are exclusive: a single pixel at 3,4
    // gives {3, 4, 4, 5}. Without ink the rectangle stays inside out and is returned as all zeros.
    RECT ink{rc.right, rc.bottom, 0, 0};
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if (At(control, x, y) != paper) {
                ink.left = std::min<int16_t>(ink.left, (int16_t)x);
                ink.top = std::min<int16_t>(ink.top, (int16_t)y);
                ink.right = std::max<int16_t>(ink.right, (int16_t)(x + 1));
                ink.bottom = std::max<int16_t>(ink.bottom, (int16_t)(y + 1));
            }
    if (ink.right <= ink.left)
        ink = RECT{0, 0, 0, 0};
    return ink;
}

int ControlsTest::CountColour(HWND control, uint32_t colour) const {
    RECT rc;
    GetClientRect(control, &rc);
    int n = 0;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            n += At(control, x, y) == colour;
    return n;
}

uint32_t ControlsTest::SysPixel(int16_t index) {
    COLORREF c = GetSysColor(index);
    // Puts red in the high byte, the order in which pixels are read back, whereas a COLORREF has
    // it in the low byte. RGB(192, 128, 0) is 0x0080C0 as a COLORREF and becomes 0xC08000.
    return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
}

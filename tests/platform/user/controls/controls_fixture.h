// Controls as children of a plain recording window on a fresh headless platform, in the
// dialog font, with helpers to click, type and read the parent's notifications.
#pragma once

#include "platform/user/controls/controls.h"
#include "tests/platform/user/user_fixture.h"

#include <string>
#include <utility>
#include <vector>

class ControlsTest : public UserTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A visible child of the parent window at (x, y) of its client area, in the dialog font.
    HWND Control(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                 int id = 100);

    // WM_COMMAND the parent got from controls: (id, notification code), in order.
    std::vector<std::pair<int, int>> Commands() const;
    int CommandCount(int id, int code) const;

    // Input at a point of a control's client area (left button).
    void Click(HWND control, int x, int y);
    void Press(HWND control, int x, int y);
    void Release(HWND control, int x, int y);
    void MoveTo(HWND control, int x, int y);
    // A key stroke (down and up) with the modifiers given; `ch` is what it types.
    void Stroke(uint16_t vk, char ch = 0, bool shift = false, bool control = false,
                bool alt = false);
    void Type(const std::string& text);

    std::string Text(HWND control) const;

    // The screen's pixel at a point of a control's client area (0x00RRGGBB).
    uint32_t At(HWND control, int x, int y) const;
    // The bounds (client coordinates) of the control's pixels that are not `paper`; empty when
    // there are none.
    RECT Ink(HWND control, uint32_t paper) const;
    // A system colour as the screen holds it (0x00RRGGBB).
    static uint32_t SysPixel(int16_t index);
    // How many of the control's pixels have `colour`.
    int CountColour(HWND control, uint32_t colour) const;

    HWND parent = 0;
    HFONT font = 0;
};

// A fresh headless platform per test, with the ORVFAL module's instance and its resources, a
// scratch Windows directory, and ways to let virtual time pass and to feed input.
#pragma once

#include "platform/display/headless/headless_display.h"
#include "platform/session/platform.h"

#include <win16.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class SaverTestPlatform : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // control.ini in the scratch Windows directory, as it stands.
    void WriteControlIni(const std::string& text);

    // Dispatches messages until `ms` of virtual time have passed. False when WM_QUIT came first
    // (its wParam is then in quitCode).
    bool RunFor(uint32_t ms);

    // Input arriving `delay` ms of virtual time from now.
    void Input(uint32_t delay, const platform::InputEvent& event);
    static platform::InputEvent Key(uint16_t vk);
    static platform::InputEvent Move(int x, int y);

    // A plain visible top-level window that takes the focus from others when asked.
    HWND CreateOtherWindow();

    // The pixel of the screen's picture (0x00RRGGBB) and how many pixels have that colour.
    uint32_t ScreenPixel(int x, int y) const;
    int CountScreenPixels(uint32_t rgb) const;

    platform::Platform platform; // before the display, so that it goes after it
    std::unique_ptr<platform::HeadlessDisplay> display;
    HINSTANCE instance = 0;
    std::string windowsDir;
    int16_t quitCode = -1;
    HWND stopwatch = 0;
};

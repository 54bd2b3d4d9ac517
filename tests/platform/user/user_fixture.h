// A fresh headless platform per test, a window class whose procedure records every message,
// and helpers to drive input and the clock.
#pragma once

#include "harness/headless_session.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class UserTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A window of class "Recorder" (or "RecorderDbl" with CS_DBLCLKS, "RecorderSave" with
    // CS_SAVEBITS), white background.
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = 0, DWORD ex = 0,
              const char* cls = "Recorder");

    // The messages `hwnd` got (0: every window's), in order.
    std::vector<UINT> Messages(HWND hwnd = 0) const;
    bool Got(HWND hwnd, UINT message) const;
    int Count(HWND hwnd, UINT message) const;
    void Forget() { seen.clear(); }

    // Input arriving now (virtual time), taken by the next retrieval.
    void Input(platform::InputEvent e);
    void Key(uint16_t vk, bool down, bool alt = false, char ch = 0);
    void Mouse(platform::InputKind kind, int x, int y, int button = 1);

    // Dispatches everything retrievable now, without waiting.
    void Drain();

    platform::HeadlessDisplay& display() { return session->Display(); }
    uint32_t Pixel(int x, int y) const {
        const platform::FrameBuffer& f = platform::ScreenFrame();
        return f.pixels[(size_t)y * (size_t)f.stride + (size_t)x];
    }

    std::unique_ptr<platform::HeadlessSession> session;
    std::vector<Seen> seen;
    // Per window and message: the result to give instead of DefWindowProc's.
    std::map<std::pair<HWND, UINT>, LRESULT> answers;
    // Called for every message before it is recorded (may be empty).
    std::function<void(HWND, UINT, WPARAM, LPARAM)> onMessage;

    static UserTest* current;
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
};

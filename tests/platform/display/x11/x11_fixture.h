// A fresh Xvfb per test, the X11 display under test on it, and a second connection of the
// test's own for looking at the server and playing another client.
#pragma once

#include "platform/display/x11/x11_display.h"
#include "platform/session/platform.h"
#include "tests/platform/display/x11/xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace x11test {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

class X11DisplayTest : public ::testing::Test {
  protected:
    virtual int Depth() const { return 24; }
    void SetUp() override;
    void TearDown() override;

    // Opens the display under test (the fixture's SetUp does it with default options).
    void Open(const platform::X11Options& options);

    // A full-screen topmost window of the program, shown, with input grabbed for it.
    void ShowSaver(uint16_t id = 1);

    // What the window system does to a host window: change its entry in hosts_, then tell the
    // display. A new one starts hidden, on top.
    bool CreateHost(const platform::HostWindowDesc& desc);
    void ShowHost(uint16_t id, bool visible);
    void MoveHost(uint16_t id, int x, int y, int width, int height);
    void RaiseHost(uint16_t id);
    void DestroyHost(uint16_t id);

    // The server has handled every request the display under test sent before.
    void Sync();

    // Waits up to timeoutMs for an event that `match` accepts; events before it are appended
    // to *skipped when given. False when none came.
    bool WaitFor(const std::function<bool(const platform::InputEvent&)>& match,
                 platform::InputEvent* found, int timeoutMs = 3000,
                 std::vector<platform::InputEvent>* skipped = nullptr);

    // Runs xdotool with `args` against the test's server; true on success.
    bool Xdotool(const std::vector<std::string>& args);

    // A plain window of another client, filled with `rgb`, mapped at the given place.
    Window OtherWindow(int x, int y, int width, int height, uint32_t rgb, bool overrideRedirect);

    Screenshot Shot();

    platform::Platform platform_; // its fault points reach the display
    XvfbServer server_;
    ::Display* other_ = nullptr;     // the test's own connection
    platform::HostWindowList hosts_; // the record the display reads; outlives it
    std::unique_ptr<platform::Display> display_;
};

} // namespace x11test

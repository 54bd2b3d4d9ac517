// A fresh headless platform for a test, in a line:
//
//     platform::HeadlessSession session;            // 640x480, clock at 0
//     HWND w = CreateWindowEx(..., session.Instance(), 0);
//
// It makes a fresh platform (current from now on), binds its window system to a headless
// display and loads a module with an instance; on destruction the platform goes with it.
#pragma once

#include "platform/display/headless/headless_display.h"
#include "platform/session/platform.h"

#include <win16/types.h>

#include <memory>
#include <string>

namespace platform {

class HeadlessSession {
  public:
    explicit HeadlessSession(HeadlessOptions options = HeadlessOptions(),
                             const std::string& moduleName = "TESTMOD");
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    platform::Platform& Platform() { return platform_; }
    HeadlessDisplay& Display() { return *display_; }
    HINSTANCE Instance() const { return instance_; }
    HMODULE Module() const { return module_; }

    // GetMessage, TranslateMessage, DispatchMessage until WM_QUIT; returns its wParam.
    int RunMessageLoop();

    // Presents the screen, so that Display().Shown() shows what was drawn.
    void Present();

  private:
    platform::Platform platform_; // first made, last gone
    std::unique_ptr<HeadlessDisplay> display_;
    HMODULE module_ = 0;
    HINSTANCE instance_ = 0;
};

} // namespace platform

/*
 * Ties a window system to a headless display for one object's lifetime. The constructor creates
 * the display, makes its clock the tick source, starts the window system on it, then loads the
 * module and creates its instance. A failed display creation prints the reason and aborts.
 */
#include "harness/headless_session.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/tick.h"
#include "platform/session/platform.h"
#include "platform/user/window_system.h"

#include <win16/user.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

uint32_t SessionClock(void* context) {
    return static_cast<HeadlessDisplay*>(context)->Now();
}

} // namespace

HeadlessSession::HeadlessSession(HeadlessOptions options, const std::string& moduleName) {
    if (!options.faults)
        options.faults = ShouldFail; // the faults a test arms reach the display
    std::string error;
    display_ = HeadlessDisplay::Create(options, &error);
    if (!display_) {
        std::fprintf(stderr, "HeadlessSession: %s\n", error.c_str());
        std::abort();
    }
    SetTickSource(SessionClock, display_.get(), 0);
    StartWindowSystem(display_.get());
    module_ = LoadModule(moduleName, {});
    instance_ = CreateInstance(module_);
}

HeadlessSession::~HeadlessSession() {
    // Its windows go on its own platform; whichever other one was current stays so.
    platform::Platform* current = platform::Platform::Current();
    platform_.MakeCurrent();
    // Must run in the destructor's body: display_, which the window system was started with, is
    // destroyed only after it.
    StopWindowSystem();
    if (current)
        current->MakeCurrent();
}

int HeadlessSession::RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The low 16 bits are read as signed, so a wParam of 0xFFFF returns -1, not 65535.
    return (int)(int16_t)msg.wParam;
}

void HeadlessSession::Present() {
    PresentScreen();
}

} // namespace platform

// Binding the window system to a display, presenting the screen, and resetting for tests.
#include "platform/user/window_system.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/user_state.h"

namespace platform {

using namespace platform;
using namespace platform::user;

void StartWindowSystem(Display* display) {
    State& s = S();
    s.display = display;
    display->UseHostWindows(&s.hosts);
    InitScreen(display->ScreenWidth(), display->ScreenHeight());
    FrameBuffer& screen = ScreenFrame();
    display->CaptureDesktop(screen);
    s.screenIsDesktop = true;
    // The host shows the desktop already; nothing is damaged yet.
    ClearScreenDamage();
    display->GetPointer(&s.cursorX, &s.cursorY);
    RegisterSystemControlClasses();
    dialogs::RegisterDialogClass();
}

void StopWindowSystem() {
    State& s = S();
    s.watcher = nullptr;
    for (const WindowRef& top : HoldAll(s.topLevels))
        if (Window* w = top.Get())
            DestroyWindow(w->handle);
    if (s.display) {
        PresentScreen();
        if (s.grabWindow)
            s.display->GrabInput(0);
        s.display->SetPointerVisible(true);
        s.display->UseHostWindows(nullptr);
    }
    // The display may go now: the screen lets go of memory it lent.
    ReturnLentScreen();
    s.grabWindow = 0;
    s.pointerShown = true;
    s.display = nullptr;
}

bool TerminateRequested() {
    return S().terminateRequested;
}

void PresentScreen() {
    State& s = S();
    if (s.display)
        PresentScreenTo(*s.display, s.terminateRequested ? nullptr : s.watcher);
}

void WatchScreen(ScreenWatcher* watcher) {
    State& s = S();
    s.watcher = nullptr;
    if (!s.display || !watcher)
        return;
    PresentScreen(); // what the watcher first sees is on the screen already
    s.watcher = watcher;
    s.watcher->Shown(ScreenFrame(), nullptr, s.display->Now());
}

void TakeDisplayInput() {
    PumpDisplay(true);
}

} // namespace platform

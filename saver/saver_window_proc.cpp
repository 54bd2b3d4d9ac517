#include "saver/saver_window_proc.h"

#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "saver/input_pending.h"
#include "saver/input_rules.h"
#include "saver/window_surface.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include <tovrik2.h>

SaverWindowRecord SaverWindowState = {FALSE, SUPPORT_FAILURE_WORLD, 0, 0};

namespace {

SaverWindowRecord& State() {
    return SaverWindowState;
}

// FALSE when the support library refused the window: creation then fails at once.
BOOL CreateAnimation(HWND window) {
    State().previousFocus = 0;
    State().firstTick = TRUE;
    ShowCursor(FALSE);
    if (SupportAttach(window, SUPPORT_FOR_SAVER, 0) == SUPPORT_REFUSED)
        return FALSE;
    SeedSaverRandom(LOWORD(GetTickCount()));
    LoadSettings();

    const SandWorldSetup setup = {(WORD)GetSystemMetrics(SM_CXSCREEN),
                                  (WORD)GetSystemMetrics(SM_CYSCREEN), ForgetSnapshot,
                                  ReleaseSnapshot};
    if (!AllocateSandWorld(setup)) {
        State().failureCode = SUPPORT_FAILURE_WORLD;
        PostMessage(window, WM_SAVERFAIL, 0, 0);
        return TRUE;
    }
    PlaceInitialGrains();
    State().runningTimer = SetTimer(window, ANIMATION_TIMER, ANIMATION_PERIOD, 0);
    if (State().runningTimer == 0) {
        State().failureCode = SUPPORT_FAILURE_TIMER;
        PostMessage(window, WM_SAVERFAIL, 0, 0);
        return TRUE;
    }
    State().previousFocus = GetFocus();
    SetFocus(window);
    return TRUE;
}

// The whole tick waits while another window (the password dialog) holds the focus, the first
// tick's acquisition included.
void AnimationTick(HWND window) {
    if (GetFocus() != window)
        return;
    if (State().firstTick) {
        if (!AcquireDrawingSurface(window)) {
            PostMessage(window, WM_SAVERFAIL, 0, 0);
            return;
        }
        State().firstTick = FALSE;
    }
    AdvanceSandWorld(SaverSurface, IsInputPendingForContext, InputContextOfWindow(window));
}

void FillWithBlack(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
}

// Posted messages come before timer messages, so this runs before another animation tick.
void FailAnimation(HWND window) {
    ReleaseSandWorld();
    if (State().runningTimer != 0)
        KillTimer(window, ANIMATION_TIMER);
    if (SaverSurface.windowDC != 0) {
        FillWithBlack(window, SaverSurface.windowDC);
        ReleaseDC(window, SaverSurface.windowDC);
        SaverSurface.windowDC = 0;
    }
    State().runningTimer = SetTimer(window, FAILURE_TIMER, FAILURE_PERIOD, 0);
    SupportFailureTick(window, (int16_t)State().failureCode);
}

void DestroyAnimation(HWND window) {
    ShowCursor(TRUE);
    ReleaseSandWorld();
    // One variable records whichever timer runs; the animation timer is tried first.
    if (State().runningTimer != 0) {
        if (!KillTimer(window, ANIMATION_TIMER))
            KillTimer(window, FAILURE_TIMER);
    }
    if (SaverSurface.windowDC != 0) {
        ReleaseDC(window, SaverSurface.windowDC);
        SaverSurface.windowDC = 0;
    }
    SupportDetach(window);
    if (IsWindow(State().previousFocus))
        SetFocus(State().previousFocus);
}

// The class's black brush is never used: over a desktop field the window leaves the screen as
// it is, and that is what the snapshot captures.
void EraseBackground(HWND window, HDC dc) {
    if (SaverSettings.eraseBackground != 0)
        FillWithBlack(window, dc);
}

} // namespace

LRESULT CALLBACK SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (!CreateAnimation(window))
            return -1;
        break;

    case WM_DESTROY: DestroyAnimation(window); break;

    case WM_ERASEBKGND: EraseBackground(window, (HDC)wParam); return 0;

    case WM_TIMER:
        if (wParam == ANIMATION_TIMER)
            AnimationTick(window);
        else if (wParam == FAILURE_TIMER)
            SupportFailureTick(window, (int16_t)State().failureCode);
        break;

    case WM_SAVERFAIL: FailAnimation(window); break;
    }
    return DefaultSaverProc(window, message, wParam, lParam);
}

void ResetSaverWindow(void) {
    SaverWindowState.firstTick = FALSE;
    SaverWindowState.failureCode = SUPPORT_FAILURE_WORLD;
    SaverWindowState.runningTimer = 0;
    SaverWindowState.previousFocus = 0;
    ResetWindowSurface();
}

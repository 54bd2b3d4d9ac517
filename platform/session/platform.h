// The platform's state, all of it, in one object.
//
//     platform::Platform platform; // a fresh platform, current from now on
//
// Every subsystem keeps its state in a struct declared in its own folder and reaches it through
// one accessor (Kernel(), Table(), CurrentScreen(), user::S(), ...) that reads the current
// platform. Making a new platform is the one reset: nothing a run leaves behind reaches the next
// one. Two platforms may live at once; the one made current last is the one the API works on.
//
// Nothing is reached before main: whoever starts the platform (the launcher, HeadlessSession, a
// test's fixture) makes the object first, and sets what it was told (the Windows directory,
// the faults to arm) into it; a call with no platform stops the process and says why.
//
// Deliberately process-wide: caches of files on disk that are checked or never change (fonts,
// the last profile file read), scratch buffers of the drawing code, and what the OS itself
// keeps once per process (signal handlers, Xlib's error handlers, which serve every display
// open).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

struct KernelState;  // kernel/kernel_state.h
struct GdiTable;     // gdi/gdi_objects.h
class Screen;        // gdi/screen.h
struct SupportState; // tovrik2/support_state.h
namespace user {
struct State; // user/user_state.h
}
namespace help {
struct Viewer; // help/help_viewer.h
}

class Platform {
  public:
    // Starts with nothing: no module, window, GDI object, armed fault, screen or display, the
    // clock on the host's milliseconds. The new platform becomes the current one.
    Platform();
    // Ends without sending any message: windows, objects and memory are simply gone. When it
    // was the current one, the newest platform made before it that still lives becomes current
    // (none if there is none), so that platforms made in nested scopes unwind as expected.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Makes this the platform the API works on. (Pixels queued for the previous one's screen
    // stay queued for it: a screen writes its own queue whenever it is read.)
    void MakeCurrent();
    bool IsCurrent() const { return current_ == this; }
    static Platform* Current() { return current_; }
    // The current platform's GDI objects and screen, kept beside the current pointer so that
    // the single-pixel paths find them with one load (null while no platform is current).
    static GdiTable* CurrentGdiObjects() { return currentGdiObjects_; }
    static Screen* CurrentScreen() { return currentScreen_; }

    KernelState& Kernel() { return *kernel_; }
    GdiTable& GdiObjects() { return *gdiObjects_; }
    user::State& User() { return *user_; }
    help::Viewer& HelpViewer() { return *helpViewer_; }
    SupportState& Support() { return *support_; }

  private:
    static void SetCurrent(Platform* platform);

    static inline Platform* current_ = nullptr;
    static inline GdiTable* currentGdiObjects_ = nullptr;
    static inline Screen* currentScreen_ = nullptr;
    static inline Platform* newest_ = nullptr; // the live platforms, newest first
    Platform* older_ = nullptr;

    // Declared from the bottom layer up, so that the window system's state goes first.
    std::unique_ptr<KernelState> kernel_;
    std::unique_ptr<GdiTable> gdiObjects_;
    std::unique_ptr<Screen> screen_; // finds its queued copies' bitmaps in gdiObjects_
    std::unique_ptr<user::State> user_;
    std::unique_ptr<help::Viewer> helpViewer_;
    std::unique_ptr<SupportState> support_;
};

[[noreturn, gnu::cold]] inline void NoCurrentPlatform() {
    std::fputs("platform: the API was called with no platform (make a platform::Platform)\n",
               stderr);
    std::abort();
}

// The platform the API works on now.
inline Platform& CurrentPlatform() {
    Platform* p = Platform::Current();
    if (!p) [[unlikely]]
        NoCurrentPlatform();
    return *p;
}

} // namespace platform

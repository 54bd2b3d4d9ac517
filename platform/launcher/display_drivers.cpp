#include "platform/launcher/display_drivers.h"

#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#ifdef ORV_HAVE_WAYLAND
#include "platform/display/wayland/wayland_display.h"
#endif
#include "platform/kernel/faults.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

const char* X11Name(const LauncherOptions& o) {
    return o.displayName.empty() ? std::getenv("DISPLAY") : o.displayName.c_str();
}

// Where an X11 run shows the module's screen: the host options, else the window that a
// screen-saver daemon names in the environment. False, with the reason, for a malformed name.
bool X11HostOf(const LauncherOptions& o, X11Options* x, std::string* error) {
    if (o.windowIdGiven) {
        x->host = X11Host::Window;
        x->window = o.windowId;
    } else if (o.root) {
        x->host = X11Host::Root;
    } else if (o.preview) {
        x->host = X11Host::Preview;
        x->previewWidth = o.previewWidth;
        x->previewHeight = o.previewHeight;
        x->previewTitle = o.previewTitle;
    } else if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
        if (!ParseWindowId(env, &x->window)) {
            *error = std::string("XSCREENSAVER_WINDOW: expected an X window id, decimal or 0x "
                                 "hexadecimal, not \"") +
                     env + "\"";
            return false;
        }
        x->host = X11Host::Window;
    }
    return true;
}

bool X11Available(const LauncherOptions& o, std::string* why) {
    const char* name = X11Name(o);
    if (name && *name)
        return true;
    *why = "no display found (DISPLAY is not set)";
    return false;
}

std::unique_ptr<Display> CreateX11(const LauncherOptions& o, std::string* error) {
    X11Options x;
    if (!o.present.empty() && !ParseX11Present(o.present, &x.present)) {
        *error = "--present: expected changed, points or whole, not \"" + o.present + "\"";
        return nullptr;
    }
    x.pixelSize = o.pixelSize;
    x.scale = o.scale;
    x.faults = ShouldFail; // --fail reaches the display's fault points
    if (!X11HostOf(o, &x, error))
        return nullptr;
    return CreateX11Display(X11Name(o), x, error);
}

// Hosted runs have a screen of their own each: a preview beside a running saver is not its
// previous instance.
std::string X11ScreenName(const LauncherOptions& o) {
    const char* name = X11Name(o);
    std::string screen = name ? name : "";
    X11Options x;
    std::string error;
    X11HostOf(o, &x, &error);
    switch (x.host) {
    case X11Host::Desktop: break;
    case X11Host::Window: screen += "/window-" + std::to_string(x.window); break;
    case X11Host::Root: screen += "/root"; break;
    case X11Host::Preview: screen += "/preview-" + std::to_string((long)getpid()); break;
    }
    return screen;
}

#ifdef ORV_HAVE_WAYLAND
// The compositor's socket: --display-name, else WAYLAND_DISPLAY.
const char* WaylandName(const LauncherOptions& o) {
    return o.displayName.empty() ? std::getenv("WAYLAND_DISPLAY") : o.displayName.c_str();
}

bool WaylandAvailable(const LauncherOptions& o, std::string* why) {
    // A window to be hosted in is an X window (a screen-saver daemon's, the root).
    const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
    const bool hosted = o.windowIdGiven || o.root || (hostWindow && *hostWindow && !o.preview);
    const char* name = WaylandName(o);
    if (name && *name && !hosted)
        return true;
    *why = hosted ? "a run hosted in a window needs the X11 display"
                  : "no Wayland compositor found (WAYLAND_DISPLAY is not set)";
    return false;
}

std::unique_ptr<Display> CreateWayland(const LauncherOptions& o, std::string* error) {
    if (!o.present.empty()) {
        *error = "--present applies to the X11 display only";
        return nullptr;
    }
    WaylandOptions w;
    w.output = o.output;
    w.preview = o.preview;
    w.previewWidth = o.previewWidth;
    w.previewHeight = o.previewHeight;
    w.previewTitle = o.previewTitle;
    w.pixelSize = o.pixelSize;
    w.scale = o.scale;
    w.faults = ShouldFail;
    return CreateWaylandDisplay(WaylandName(o), w, error);
}

// A preview is a screen of its own, as on X11.
std::string WaylandScreenName(const LauncherOptions& o) {
    const char* name = WaylandName(o);
    std::string screen = name ? name : "";
    if (!o.output.empty())
        screen += "/" + o.output;
    if (o.preview)
        screen += "/preview-" + std::to_string((long)getpid());
    return screen;
}
#endif

bool HeadlessAvailable(const LauncherOptions&, std::string*) {
    return true;
}

std::unique_ptr<Display> CreateHeadless(const LauncherOptions& o, std::string* error) {
    if (!o.present.empty()) {
        *error = "--present applies to the X11 display only";
        return nullptr;
    }
    HeadlessOptions h;
    h.width = o.width;
    h.height = o.height;
    h.desktopPng = o.desktopPng;
    h.maxTime = o.maxTime;
    // Without a script the run lasts until --max-time; with neither it ends at the program's
    // first wait, as a run that nothing will ever end must not spin on in virtual time.
    h.endWhenScriptDone = !o.scriptFile.empty() || o.maxTime == 0;
    h.endOnSignals = true;
    h.faults = ShouldFail; // --fail reaches the display's fault points
    if (!o.scriptFile.empty()) {
        std::string text;
        if (!ReadScriptFile(o.scriptFile, &text, error) ||
            !ParseScript(text, o.scriptFile, o.width, o.height, &h.script, error))
            return nullptr;
    }
    return HeadlessDisplay::Create(h, error);
}

// Every headless run is a screen of its own unless runs give the same --display-name.
std::string HeadlessScreenName(const LauncherOptions& o) {
    return o.displayName.empty() ? "headless-" + std::to_string((long)getpid()) : o.displayName;
}

constexpr DisplayDriver kDrivers[] = {
#ifdef ORV_HAVE_WAYLAND
    {"wayland", "the Wayland desktop named by --display-name or WAYLAND_DISPLAY", false,
     WaylandAvailable, CreateWayland, WaylandScreenName},
#endif
    {"x11", "the X11 desktop named by --display-name or DISPLAY", false, X11Available, CreateX11,
     X11ScreenName},
    {"headless", "the virtual screen, only when asked for: virtual time, a scripted user", true,
     HeadlessAvailable, CreateHeadless, HeadlessScreenName},
};

} // namespace

std::span<const DisplayDriver> DisplayDrivers() {
    return kDrivers;
}

const DisplayDriver* FindDisplayDriver(const std::string& name) {
    for (const DisplayDriver& d : kDrivers)
        if (name == d.name)
            return &d;
    return nullptr;
}

std::string DisplayDriverNames() {
    std::string names;
    for (const DisplayDriver& d : kDrivers)
        names += std::string(names.empty() ? "" : ", ") + d.name;
    return names;
}

const DisplayDriver* ChooseDisplayDriver(const LauncherOptions& o, std::string* error) {
    if (!o.display.empty()) {
        const DisplayDriver* d = FindDisplayDriver(o.display);
        std::string why;
        if (d && !d->available(o, &why)) {
            *error = why + "; run with --headless for the virtual screen";
            return nullptr;
        }
        if (!d)
            *error = "--display: no display \"" + o.display + "\" in this build (" +
                     DisplayDriverNames() + ")";
        return d;
    }
    std::string reasons;
    for (const DisplayDriver& d : kDrivers) {
        std::string why;
        if (d.onlyWhenNamed)
            continue;
        if (d.available(o, &why))
            return &d;
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    *error = (reasons.empty() ? "no display can be opened here" : reasons) +
             "; run with --headless for the virtual screen";
    return nullptr;
}

} // namespace platform

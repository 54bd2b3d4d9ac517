// The Wayland display as the launcher starts it: its options, and the compositor it connects
// to. --preview, --pixel-size and --scale mean the same as on X11 and are read from the X11
// driver's rows where that driver is built; a build without it has rows of its own for them.
#include "platform/display/wayland/wayland_display.h"
#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/launcher/display_drivers.h"
#ifdef ORV_DISPLAY_X11
#include "platform/launcher/x11_driver.h"
#endif

#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

// One string serves as the driver's name, the key of its settings record and the value compared
// with --display. The X11 driver's CheckOptions spells out "wayland" itself, so both must change
// together.
constexpr const char* kName = "wayland";

// A scale of 0 means that no --scale was given, as the option accepts only 1 to 8. In a build with
// the X11 driver only output is set by this driver's rows; SettingsOf fills in the rest.
struct WaylandSettings {
    std::string output;
    bool preview = false;
    int previewWidth = 320, previewHeight = 240;
    int pixelSize = 1;
    int scale = 0;
};

// For the set functions: makes the record on first use and returns a reference into o, so what is
// written stays in the options.
WaylandSettings& Settings(LauncherOptions& o) {
    return DriverSettings<WaylandSettings>(o, kName);
}

WaylandSettings SettingsOf(const LauncherOptions& o) {
    WaylandSettings s = DriverSettings<WaylandSettings>(o, kName);
#ifdef ORV_DISPLAY_X11
    // In this build --preview, --pixel-size and --scale are X11 rows and have written X11Settings,
    // so their values are copied over this record's; output still comes from the Wayland record.
    const X11Settings x = X11SettingsOf(o);
    s.preview = x.display.host == X11Host::Preview;
    s.previewWidth = x.display.previewWidth;
    s.previewHeight = x.display.previewHeight;
    s.pixelSize = x.display.pixelSize;
    s.scale = x.display.scale;
#endif
    return s;
}

#ifndef ORV_DISPLAY_X11
bool SetWholeNumber(const std::string& v, uint64_t max, int* into, std::string* error) {
    uint64_t n = 0;
    if (!ParseDecimal(v, max, &n) || n == 0)
        return RefuseValue(error, "a whole number from 1 to " + std::to_string(max), v);
    *into = (int)n;
    return true;
}
#endif

constexpr LauncherOption kOptions[] = {
    {"--output", "NAME",
     "the output the module's screen is (default: the first); while the\nsaver runs every "
     "other output is covered in black.\n--preview, --pixel-size and --scale (below) serve "
     "this display too",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (v.empty())
             return RefuseValue(error, "an output's name", v);
         Settings(o).output = v;
         return true;
     }},
#ifndef ORV_DISPLAY_X11
    {"--preview", "WxH",
     "an ordinary window of that size, titled with the module's\ndescription; closing it ends "
     "the run with exit code 0",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         // The size is stored only when both sides parse, so a refused value leaves the earlier
         // size and preview flag as they were.
         WaylandSettings& s = Settings(o);
         if (!ParseSizeOption(v, &s.previewWidth, &s.previewHeight))
             return RefuseValue(error, "WxH between 1x1 and 8192x8192, such as 320x240", v);
         return s.preview = true;
     }},
    {"--pixel-size", "N", "each of the module's pixels is shown as N x N real ones (1 to 64)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         return SetWholeNumber(v, 64, &Settings(o).pixelSize, error);
     }},
    {"--scale", "N",
     "each window other than the saver's is shown magnified N times (1 to\n8); by default the "
     "output's whole scale",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         return SetWholeNumber(v, 8, &Settings(o).scale, error);
     }},
#endif
};

// Called whatever display was asked for, since the parser asks every driver that has a check. An
// empty display passes because the choice is still open; "--headless --output A" is refused,
// because the parser has set display to "headless" by then.
bool CheckOptions(const LauncherOptions& o, std::string* error) {
    if (o.display.empty() || o.display == kName)
        return true;
    if (!SettingsOf(o).output.empty()) {
        *error = "--output needs the Wayland display";
        return false;
    }
    return true;
}

// The compositor's socket: --display-name, else WAYLAND_DISPLAY.
const char* WaylandName(const LauncherOptions& o) {
    // Can be null when the variable is unset. Otherwise it may point into o.displayName, so it
    // must not outlive o.
    return o.displayName.empty() ? std::getenv("WAYLAND_DISPLAY") : o.displayName.c_str();
}

bool Available(const LauncherOptions& o, std::string* why) {
    // A window to be hosted in is an X window (a screen-saver daemon's).
    const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
    // An explicit --preview wins over the daemon's window. Otherwise this display declines even if
    // WAYLAND_DISPLAY is set, leaving the run to a display that can draw in an X window.
    const bool hosted = hostWindow && *hostWindow && !SettingsOf(o).preview;
    const char* name = WaylandName(o);
    // Only the name is tested; connecting is left to Create, which can still fail.
    if (name && *name && !hosted)
        return true;
    *why = hosted ? "XSCREENSAVER_WINDOW names an X window to be hosted in"
                  : "no Wayland compositor found (WAYLAND_DISPLAY is not set)";
    return false;
}

std::unique_ptr<Display> Create(const LauncherOptions& o, std::string* error) {
    const WaylandSettings s = SettingsOf(o);
    WaylandOptions w;
    w.output = s.output;
    w.preview = s.preview;
    w.previewWidth = s.previewWidth;
    w.previewHeight = s.previewHeight;
    w.previewTitle = o.previewTitle;
    w.pixelSize = s.pixelSize;
    w.scale = s.scale;
    w.faults = ShouldFail; // --fail reaches the display's fault points
    return CreateWaylandDisplay(WaylandName(o), w, error);
}

// A preview is a screen of its own, as on X11.
std::string ScreenName(const LauncherOptions& o) {
    const WaylandSettings s = SettingsOf(o);
    const char* name = WaylandName(o);
    std::string screen = name ? name : "";
    if (!s.output.empty())
        screen += "/" + s.output;
    // With output A on wayland-0, process 4711 gets "wayland-0/A/preview-4711"; the process id
    // keeps two running previews apart.
    if (s.preview)
        screen += "/preview-" + std::to_string((long)getpid());
    return screen;
}

} // namespace

// The values are positional and must follow the order of DisplayDriver's fields.
DisplayDriver WaylandDriver() {
    return {kName,    "the Wayland desktop named by --display-name or WAYLAND_DISPLAY",
            false,    Available,
            Create,   ScreenName,
            kOptions, CheckOptions};
}

} // namespace platform

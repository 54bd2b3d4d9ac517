// The X11 display as the launcher starts it: its options, and the X display it opens.
#include "platform/launcher/x11_driver.h"

#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/launcher/display_drivers.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kName = "x11";

X11Settings& Settings(LauncherOptions& o) {
    return DriverSettings<X11Settings>(o, kName);
}

// The limit also appears in the refusal: for --pixel-size 0 the parser reports --pixel-size:
// expected a whole number from 1 to 64, not "0".
bool SetWholeNumber(const std::string& v, uint64_t max, int* into, std::string* error) {
    uint64_t n = 0;
    if (!ParseDecimal(v, max, &n) || n == 0)
        return RefuseValue(error, "a whole number from 1 to " + std::to_string(max), v);
    *into = (int)n;
    return true;
}

constexpr LauncherOption kOptions[] = {
    {"--present", "MODE",
     "how the screen is sent: points (the default, also called changed) or\nwhole frames",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         X11Settings& s = Settings(o);
         if (!ParseX11Present(v, &s.display.present))
             return RefuseValue(error, "changed, points or whole", v);
         // A flag of its own, because "--present points" stores the default mode and CheckOptions
         // could not tell it from no option at all.
         return s.presentGiven = true;
     }},
    {"--window-id", "ID",
     "hosted mode: the module's screen is the X window ID (decimal or 0x\nhexadecimal), which "
     "the screen-saver program that made it owns: its\nsize is the screen's, followed when it "
     "changes (the screen is shown\nstretched); nothing is grabbed, the pointer is left alone, "
     "no input\nreaches the module (so no password is asked for); the host ends the run\nby a "
     "signal (exit code 3), and so does the window's destruction. Every\nwindow of the module, "
     "a dialog too, is drawn in that window.\nWithout --window-id, --root or --preview, an X11 "
     "run is hosted in the\nwindow that the environment variable XSCREENSAVER_WINDOW names (as\n"
     "screen-saver daemons set it for their savers), when it is set",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         X11Settings& s = Settings(o);
         if (!ParseWindowId(v, &s.display.window))
             return RefuseValue(error, "an X window id, decimal or 0x hexadecimal", v);
         // Set without looking at the current host, so a --root before it is overridden; the
         // --root row does the other half and leaves a window id alone.
         s.display.host = X11Host::Window;
         return s.windowIdGiven = true;
     }},
    {"--root", nullptr,
     "hosted mode in the root window; under a screen-saver daemon or a\nlocker, in its window: "
     "the one XSCREENSAVER_WINDOW names, else the\nvirtual root (a window with the __SWM_VROOT "
     "property) when there is\none. With --window-id as well, the window id is meant",
     [](LauncherOptions& o, const std::string&, std::string*) {
         // A host that gives its own window appends --window-id to the command it was given,
         // which may well say --root: its window is meant.
         X11Settings& s = Settings(o);
         // With this test, "--window-id 26 --root" and "--root --window-id 26" both end as
         // X11Host::Window.
         if (!s.windowIdGiven)
             s.display.host = X11Host::Root;
         // Recorded even when the host stays a window, because CheckOptions refuses --preview
         // beside --root by this flag.
         return s.rootGiven = true;
     }},
    {"--preview", "WxH",
     "hosted mode in an ordinary window of that size, titled with the\nmodule's description; "
     "closing it ends the run with exit code 0",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         X11Settings& s = Settings(o);
         if (!ParseSizeOption(v, &s.display.previewWidth, &s.display.previewHeight))
             return RefuseValue(error, "WxH between 1x1 and 8192x8192, such as 320x240", v);
         // Overwrites an earlier --root or --window-id; the flags those options left let
         // CheckOptions refuse the pair.
         s.display.host = X11Host::Preview;
         return s.previewGiven = true;
     }},
    {"--pixel-size", "N",
     "each of the module's pixels is shown as N x N real ones (1 to 64,\ndefault 1), and the "
     "module's screen is the real one divided by N:\nlarge grains on a large screen, as on a "
     "screen of 640x480",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         return SetWholeNumber(v, 64, &Settings(o).display.pixelSize, error);
     }},
    {"--scale", "N",
     "each window other than the saver's (dialogs, message boxes, menus,\nhelp) is shown "
     "magnified N times about its centre (1 to 8), not\nhosted; by default 2 or more when the "
     "X server's resolution (Xft.dpi,\nelse the screen's millimetres) is 192 dpi or more, 1 "
     "otherwise",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         return SetWholeNumber(v, 8, &Settings(o).display.scale, error);
     }},
};

// The host options contradict each other, or are given for a run on another display; --scale 1
// and --pixel-size 1 change nothing, so any display takes them.
bool CheckOptions(const LauncherOptions& o, std::string* error) {
    const X11Settings s = X11SettingsOf(o);
    // Tested by the flags and not by host, which keeps only one of the modes. It comes before the
    // display test, so the contradiction is refused for a run on any display.
    if (s.previewGiven && (s.windowIdGiven || s.rootGiven)) {
        *error = std::string("--preview and ") + (s.windowIdGiven ? "--window-id" : "--root") +
                 " contradict each other";
        return false;
    }
    // With no display named the choice is still open, so nothing can be called unused yet.
    if (o.display.empty() || o.display == kName)
        return true;
    // The Wayland display takes --pixel-size, --scale and --preview as they are.
    const bool shared = o.display == "wayland";
    // The first match names the option in the message: "--display headless --pixel-size 4" gives
    // "--pixel-size needs the X11 display". On Wayland the three shared options drop out, while
    // --window-id and --root are still refused. With both of those given host is Window, so
    // --window-id is named.
    const char* unused = s.display.pixelSize != 1 && !shared             ? "--pixel-size"
                         : s.display.scale > 1 && !shared                ? "--scale"
                         : s.display.host == X11Host::Window             ? "--window-id"
                         : s.display.host == X11Host::Root               ? "--root"
                         : s.display.host == X11Host::Preview && !shared ? "--preview"
                                                                         : nullptr;
    if (unused) {
        *error = std::string(unused) + " needs the X11 display";
        return false;
    }
    if (s.presentGiven) {
        *error = "--present applies to the X11 display only";
        return false;
    }
    return true;
}

const char* X11Name(const LauncherOptions& o) {
    // Null when DISPLAY is unset and no name was given; otherwise the pointer may lead into
    // o.displayName, so o must outlive its use.
    return o.displayName.empty() ? std::getenv("DISPLAY") : o.displayName.c_str();
}

// Where an X11 run shows the module's screen: the host options, else the window that a
// screen-saver daemon names in the environment. --root under such a daemon means its window, as
// its savers have always taken it. False, with the reason, for a malformed name.
bool X11HostOf(const LauncherOptions& o, X11Options* x, std::string* error) {
    *x = X11SettingsOf(o).display;
    x->previewTitle = o.previewTitle;
    // --window-id and --preview settle the host, so the environment is not read. Desktop and Root
    // go on, and become Window if a daemon names one.
    if (x->host != X11Host::Desktop && x->host != X11Host::Root)
        return true;
    if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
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

// Looks only for a name and opens nothing. A malformed XSCREENSAVER_WINDOW is not noticed here
// either; Create reports it.
bool Available(const LauncherOptions& o, std::string* why) {
    const char* name = X11Name(o);
    if (name && *name)
        return true;
    *why = "no display found (DISPLAY is not set)";
    return false;
}

std::unique_ptr<Display> Create(const LauncherOptions& o, std::string* error) {
    X11Options x;
    if (!X11HostOf(o, &x, error))
        return nullptr;
    x.faults = ShouldFail; // --fail reaches the display's fault points
    return CreateX11Display(X11Name(o), x, error);
}

// Hosted runs have a screen of their own each: a preview beside a running saver is not its
// previous instance.
std::string ScreenName(const LauncherOptions& o) {
    const char* name = X11Name(o);
    std::string screen = name ? name : "";
    X11Options x;
    std::string error;
    // The result is ignored: on a malformed window name host is still Desktop or Root, which gives
    // a usable screen name, and Create reports the same error.
    X11HostOf(o, &x, &error);
    switch (x.host) {
    case X11Host::Desktop: break;
    // The id is printed in decimal, so on display :0 both 0x1a and 26 give ":0/window-26", and two
    // runs in one window share a screen name.
    case X11Host::Window: screen += "/window-" + std::to_string(x.window); break;
    case X11Host::Root: screen += "/root"; break;
    case X11Host::Preview: screen += "/preview-" + std::to_string((long)getpid()); break;
    }
    return screen;
}

} // namespace

// Returns a copy, with the defaults when no X11 option was given. It is outside the unnamed
// namespace because the Wayland driver reads the shared options through it.
X11Settings X11SettingsOf(const LauncherOptions& o) {
    return DriverSettings<X11Settings>(o, kName);
}

// Accepts decimal or 0x hexadecimal up to 32 bits and writes *id only on success. For "0x1a" the
// loop takes v from 0 to 1, then to 1 * 16 + 10 = 26.
bool ParseWindowId(const std::string& text, unsigned long* id) {
    uint64_t v = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Ten characters are 0x and eight digits, the most that fit 32 bits. Leading zeros count
        // too, so "0x000000001" is refused.
        if (text.size() > 10)
            return false;
        for (char c : text.substr(2)) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return false;
            v = v * 16 + (uint64_t)digit;
        }
    } else if (!ParseDecimal(text, 0xFFFFFFFFu, &v)) {
        return false;
    }
    // X uses 0 for None, so it cannot name a window.
    if (v == 0)
        return false;
    *id = (unsigned long)v;
    return true;
}

// Positional, in the order of DisplayDriver's fields, like WaylandDriver.
DisplayDriver X11Driver() {
    return {kName,    "the X11 desktop named by --display-name or DISPLAY",
            false,    Available,
            Create,   ScreenName,
            kOptions, CheckOptions};
}

} // namespace platform

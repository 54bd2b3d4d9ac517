#include "platform/launcher/launcher_options.h"

#include "platform/host_text.h"
#include "platform/launcher/display_drivers.h"

namespace platform {
namespace {

bool ParseSize(const std::string& text, int* w, int* h) {
    size_t x = text.find('x');
    uint64_t a, b;
    if (x == std::string::npos || !ParseDecimal(text.substr(0, x), 8192, &a) ||
        !ParseDecimal(text.substr(x + 1), 8192, &b) || a == 0 || b == 0)
        return false;
    *w = (int)a;
    *h = (int)b;
    return true;
}

// "API" or "API:N" (N >= 1) -> "API:N" for the fault table.
bool ParseFault(const std::string& text, std::string* spec) {
    size_t colon = text.find(':');
    std::string name = text.substr(0, colon);
    if (name.empty() || name.find(',') != std::string::npos)
        return false;
    uint64_t n = 1;
    if (colon != std::string::npos &&
        (!ParseDecimal(text.substr(colon + 1), 0xFFFFFFFFu, &n) || n == 0))
        return false;
    *spec = name + ":" + std::to_string(n);
    return true;
}

// "  x11        the X11 desktop ..." a line each.
std::string DisplayList() {
    std::string out;
    for (const DisplayDriver& d : DisplayDrivers()) {
        std::string name = d.name;
        out += "  " + name + std::string(name.size() < 21 ? 21 - name.size() : 1, ' ') +
               d.description + "\n";
    }
    return out;
}

} // namespace

bool ParseWindowId(const std::string& text, unsigned long* id) {
    uint64_t v = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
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
    if (v == 0)
        return false;
    *id = (unsigned long)v;
    return true;
}

bool ParseLauncherOptions(int argc, char** argv, LauncherOptions* o, std::string* error) {
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.rfind("--", 0) != 0)
            break; // the module's command line starts here
        std::string name = arg, value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        auto flag = [&](bool* target) {
            if (inlineValue) {
                *error = name + " takes no value";
                return false;
            }
            *target = true;
            return true;
        };
        auto needValue = [&](const char* what) {
            if (inlineValue)
                return true;
            if (i + 1 >= argc) {
                *error = name + " needs a value: " + what;
                return false;
            }
            value = argv[++i];
            return true;
        };
        uint64_t n = 0;
        if (name == "--help") {
            if (!flag(&o->help))
                return false;
        } else if (name == "--version") {
            if (!flag(&o->version))
                return false;
        } else if (name == "--headless") {
            if (!flag(&o->headless))
                return false;
        } else if (name == "--display") {
            if (!needValue("NAME"))
                return false;
            if (!FindDisplayDriver(value)) {
                *error = "--display: no display \"" + value + "\" in this build (" +
                         DisplayDriverNames() + ")";
                return false;
            }
            o->display = value;
        } else if (name == "--network") {
            if (!flag(&o->network))
                return false;
        } else if (name == "--size") {
            if (!needValue("WxH"))
                return false;
            if (!ParseSize(value, &o->width, &o->height)) {
                *error = "--size: expected WxH between 1x1 and 8192x8192, such as 640x480, not \"" +
                         value + "\"";
                return false;
            }
            o->sizeGiven = true;
        } else if (name == "--clock-start") {
            if (!needValue("MS"))
                return false;
            if (!ParseDecimal(value, 0xFFFFFFFFu, &n)) {
                *error = "--clock-start: expected milliseconds from 0 to 4294967295, not \"" +
                         value + "\"";
                return false;
            }
            o->clockStart = (uint32_t)n;
            o->clockStartGiven = true;
        } else if (name == "--desktop") {
            if (!needValue("FILE.png"))
                return false;
            o->desktopPng = value;
        } else if (name == "--script") {
            if (!needValue("FILE"))
                return false;
            o->scriptFile = value;
        } else if (name == "--fail") {
            if (!needValue("API[:N]"))
                return false;
            std::string spec;
            if (!ParseFault(value, &spec)) {
                *error = "--fail: expected API or API:N with N 1 or more, such as SetTimer:2, "
                         "not \"" +
                         value + "\"";
                return false;
            }
            o->faults.push_back(spec);
        } else if (name == "--windows-dir") {
            if (!needValue("DIR"))
                return false;
            if (value.empty()) {
                *error = "--windows-dir: the folder name is empty";
                return false;
            }
            o->windowsDir = value;
            o->windowsDirGiven = true;
        } else if (name == "--max-time") {
            if (!needValue("MS"))
                return false;
            if (!ParseDecimal(value, 0xFFFFFFFFu, &n) || n == 0) {
                *error =
                    "--max-time: expected milliseconds from 1 to 4294967295, not \"" + value + "\"";
                return false;
            }
            o->maxTime = (uint32_t)n;
        } else if (name == "--display-name") {
            if (!needValue("NAME"))
                return false;
            if (value.empty()) {
                *error = "--display-name: the name is empty";
                return false;
            }
            o->displayName = value;
        } else if (name == "--present") {
            if (!needValue("MODE"))
                return false;
            o->present = value;
        } else if (name == "--window-id") {
            if (!needValue("ID"))
                return false;
            if (!ParseWindowId(value, &o->windowId)) {
                *error = "--window-id: expected an X window id, decimal or 0x hexadecimal, not \"" +
                         value + "\"";
                return false;
            }
            o->windowIdGiven = true;
        } else if (name == "--root") {
            if (!flag(&o->root))
                return false;
        } else if (name == "--preview") {
            if (!needValue("WxH"))
                return false;
            if (!ParseSize(value, &o->previewWidth, &o->previewHeight)) {
                *error = "--preview: expected WxH between 1x1 and 8192x8192, such as 320x240, "
                         "not \"" +
                         value + "\"";
                return false;
            }
            o->preview = true;
        } else if (name == "--output") {
            if (!needValue("NAME"))
                return false;
            o->output = value;
        } else if (name == "--pixel-size") {
            if (!needValue("N"))
                return false;
            if (!ParseDecimal(value, 64, &n) || n == 0) {
                *error =
                    "--pixel-size: expected a whole number from 1 to 64, not \"" + value + "\"";
                return false;
            }
            o->pixelSize = (int)n;
        } else if (name == "--scale") {
            if (!needValue("N"))
                return false;
            if (!ParseDecimal(value, 8, &n) || n == 0) {
                *error = "--scale: expected a whole number from 1 to 8, not \"" + value + "\"";
                return false;
            }
            o->scale = (int)n;
        } else if (name == "--show-dialog") {
            if (!needValue("ID"))
                return false;
            if (value.empty()) {
                *error = "--show-dialog: the template's number or name is empty";
                return false;
            }
            o->showDialog = value;
        } else {
            *error = "unknown option " + name + " (see --help)";
            return false;
        }
    }
    std::string line;
    for (; i < argc; ++i) {
        if (!line.empty())
            line += ' ';
        line += argv[i];
    }
    o->commandLine = line;
    if (o->headless && !o->display.empty() && o->display != "headless") {
        *error = "--headless and --display " + o->display + " contradict each other";
        return false;
    }
    if (o->headless)
        o->display = "headless";
    o->headless = o->display == "headless";
    const int hostOptions = (o->windowIdGiven ? 1 : 0) + (o->root ? 1 : 0) + (o->preview ? 1 : 0);
    if (hostOptions > 1) {
        *error = "--window-id, --root and --preview contradict each other";
        return false;
    }
    if (o->pixelSize != 1 && o->headless) {
        *error = "--pixel-size needs the X11 display";
        return false;
    }
    if (o->scale > 1 && o->headless) {
        *error = "--scale needs the X11 display";
        return false;
    }
    if (hostOptions == 1 && o->headless) {
        *error = std::string(o->windowIdGiven ? "--window-id"
                             : o->root        ? "--root"
                                              : "--preview") +
                 " needs the X11 display";
        return false;
    }
    if (!o->headless) {
        const char* headlessOnly = !o->scriptFile.empty()   ? "--script"
                                   : !o->desktopPng.empty() ? "--desktop"
                                   : o->maxTime != 0        ? "--max-time"
                                   : o->sizeGiven           ? "--size"
                                                            : nullptr;
        if (headlessOnly && !o->help && !o->version) {
            *error = std::string(headlessOnly) + " needs --headless";
            return false;
        }
    }
    return true;
}

std::string LauncherUsage(const char* program) {
    std::string p = program ? program : "orvfal";
    return "Usage: " + p +
           " [HOST OPTIONS] [--] [MODULE COMMAND LINE...]\n"
           R"(
Runs the module on the Wayland desktop named by WAYLAND_DISPLAY, else on the X11 desktop
named by DISPLAY, or on a virtual screen with --headless.
Host options come first; the remaining arguments, joined by single blanks, are the module's
command line (for the saver: /s to run it, /c to configure it).

Host options:
  --display NAME       the display to run on, from the list below (default: the first one
                       available here)
  --headless           the same as --display headless
  --size WxH           the virtual screen's size (default 640x480)
  --clock-start MS     what GetTickCount returns at the start (headless default 0; on X11 the
                       host's clock unless given)
  --desktop FILE.png   the virtual desktop's picture (default: a plain picture of its own);
                       placed at the top left, cut to the screen
  --script FILE        the scripted user, see below
  --fail API[:N]       the Nth call of API fails (default the first); may be repeated.
                       APIs: GlobalAlloc, SetTimer, GetDC, CreateCompatibleDC,
                       CreateCompatibleBitmap, SelectObject, CreateSolidBrush, RegisterClass,
                       CreateWindowEx, MakeProcInstance, RegisterWindowMessage, and the other
                       platform calls that check for faults (a name that is none of them is
                       refused with the list of them all)
  --windows-dir DIR    the Windows directory, where control.ini lives
  --max-time MS        a headless run ends at this virtual time at the latest
  --display-name NAME  the display's name: on X11 the X display to open (default $DISPLAY);
                       headless runs see each other as previous instances only when they give
                       the same name (by default every headless run is a display of its own)
  --present MODE       X11 only: how the screen is sent: points (the default, also called
                       changed) or whole frames
  --window-id ID       X11 hosted mode: the module's screen is the X window ID (decimal or 0x
                       hexadecimal), which the screen-saver program that made it owns: its
                       size is the screen's, followed when it changes (the screen is shown
                       stretched); nothing is grabbed, the pointer is left alone, no input
                       reaches the module (so no password is asked for); the host ends the run
                       by a signal (exit code 3), and so does the window's destruction. Every
                       window of the module, a dialog too, is drawn in that window.
                       Without --window-id, --root or --preview, an X11 run is hosted in the
                       window that the environment variable XSCREENSAVER_WINDOW names (as
                       screen-saver daemons set it for their savers), when it is set
  --root               X11 hosted mode in the root window
  --preview WxH        X11 hosted mode in an ordinary window of that size, titled with the
                       module's description; closing it ends the run with exit code 0
  --output NAME        Wayland only: the output the module's screen is (default: the first);
                       while the saver runs every other output is covered in black
  --pixel-size N       X11 and Wayland: each of the module's pixels is shown as N x N real ones (1 to
                       64, default 1), and the module's screen is the real one divided by N:
                       the period's grain size on a large screen
  --scale N            X11 only: each window other than the saver's (dialogs, message boxes,
                       menus, help) is shown magnified N times about its centre (1 to 8), not
                       hosted; by default 2 or more when the X server's resolution (Xft.dpi,
                       else the screen's millimetres) is 192 dpi or more, 1 otherwise
  --show-dialog ID     instead of running the module, show its dialog template ID (a number
                       or a name) with a default dialog procedure: OK and Cancel end it, OK
                       printing what its edits hold ("edit 107: text"); the run then ends
                       with 0 (2 when there is no such template or it cannot be made)
  --network            the support library reports a network, so the configuration dialog
                       offers "Network Password" (the platform has no network logon of its own)
  --help               this text
  --version            the module's name and version, and its description

Displays built in:
)" + DisplayList() +
           R"(
Script: one action a line, times in virtual milliseconds from the start, never going back;
actions at one time run in order; a line starting with # is a comment, and so is the rest of
a line from a word starting with # (except after "type", whose text runs to the line's end).
  at MS key NAME         press and release (a, 7, space, enter, escape, tab, f1, alt+f4, ...)
  at MS keydown NAME     press
  at MS keyup NAME       release
  at MS type TEXT        type the text, one key after another
  at MS move X Y         move the pointer
  at MS click [left|right|middle] X Y      move there if needed, press and release
  at MS dblclick [left|right|middle] X Y   the same twice
  at MS deactivate       another application takes the activation
  at MS hotkey           the host's hot key: the active window gets the system command
                         SC_HOTKEY
  at MS screenshot FILE.png   the screen as shown, after the program took the input before it
  at MS quit             end the run
A malformed line stops the run before it starts, with the file, line and reason.

A headless run ends when the module returns, at "quit", when the script is done (every action
run and its input taken, and the program waiting), or at --max-time. Without --script it runs
until --max-time; with neither it ends when the program first waits. Ending it from the host
destroys the program's windows (so they clean up) and asks it to quit.

Exit codes: the module's own when it ends by itself; 3 when the host ended the run (the
script's end or quit, --max-time, a signal or a lost X connection); 2 for a bad command line,
an unreadable script or desktop picture, or no display.
)";
}

} // namespace platform

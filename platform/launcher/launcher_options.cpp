/*
 * Turns argv into a LauncherOptions record and writes the --help text, both from tables of option
 * rows. ParseLauncherOptions splits off each option's name and value, FindOption looks the name up
 * among the launcher's rows and then the display drivers', and the row's set function checks the
 * value and stores it. Checks that involve several options wait until the whole line is read, so
 * the order of those options does not matter, and the drivers' own checks come last. Row and
 * OptionRows lay the same tables out as help. ParseSizeOption and RefuseValue are shared with the
 * drivers' set functions.
 */
#include "platform/launcher/launcher_options.h"

#include "platform/host_text.h"
#include "platform/launcher/display_drivers.h"
#include "platform/launcher/host_arguments.h"

namespace platform {
namespace {

// "API" or "API:N" (N >= 1) -> "API:N" for the fault table.
bool ParseFault(const std::string& text, std::string* spec) {
    size_t colon = text.find(':');
    std::string name = text.substr(0, colon);
    if (name.empty() || name.find(',') != std::string::npos)
        return false;
    // The count stays 1 when none is written, so "SetTimer" becomes "SetTimer:1" and "SetTimer:2"
    // stays as it is. "SetTimer:0" is refused, because calls are counted from 1.
    uint64_t n = 1;
    if (colon != std::string::npos &&
        (!ParseDecimal(text.substr(colon + 1), 0xFFFFFFFFu, &n) || n == 0))
        return false;
    *spec = name + ":" + std::to_string(n);
    return true;
}

// The launcher's own options, whatever the display.
constexpr LauncherOption kOptions[] = {
    {"--display", "NAME",
     "the display to run on, from the list below (default: the first one\navailable here)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (!FindDisplayDriver(v)) {
             *error = "no display \"" + v + "\" in this build (" + DisplayDriverNames() + ")";
             return false;
         }
         o.display = v;
         return true;
     }},
    {"--headless", nullptr, "the same as --display headless",
     [](LauncherOptions& o, const std::string&, std::string*) { return o.headless = true; }},
    {"--clock-start", "MS",
     "what GetTickCount returns at the start (headless default 0; on X11 the\nhost's clock "
     "unless given)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         uint64_t n = 0;
         if (!ParseDecimal(v, 0xFFFFFFFFu, &n))
             return RefuseValue(error, "milliseconds from 0 to 4294967295", v);
         o.clockStart = (uint32_t)n;
         // The assignment is also the return value: it accepts the option and marks it as given,
         // which tells an explicit 0 from the default 0.
         return o.clockStartGiven = true;
     }},
    {"--fail", "API[:N]",
     "the Nth call of API fails (default the first); may be repeated.\nAPIs: GlobalAlloc, "
     "SetTimer, GetDC, CreateCompatibleDC,\nCreateCompatibleBitmap, SelectObject, "
     "CreateSolidBrush, RegisterClass,\nCreateWindowEx, MakeProcInstance, "
     "RegisterWindowMessage, and the other\nplatform calls that check for faults (a name that "
     "is none of them is\nrefused with the list of them all)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         std::string spec;
         if (!ParseFault(v, &spec))
             return RefuseValue(error, "API or API:N with N 1 or more, such as SetTimer:2", v);
         // Appended, not replaced, so repeated --fail options add up, whereas a repeated --record
         // keeps only the last file.
         o.faults.push_back(spec);
         return true;
     }},
    {"--windows-dir", "DIR", "the Windows directory, where control.ini lives",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (v.empty()) {
             *error = "the folder name is empty";
             return false;
         }
         o.windowsDir = v;
         return o.windowsDirGiven = true;
     }},
    {"--display-name", "NAME",
     "the display's name: on X11 the X display to open (default $DISPLAY);\nheadless runs see "
     "each other as previous instances only when they give\nthe same name (by default every "
     "headless run is a display of its own)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (v.empty()) {
             *error = "the name is empty";
             return false;
         }
         o.displayName = v;
         return true;
     }},
    {"--show-dialog", "ID",
     "instead of running the module, show its dialog template ID (a number\nor a name) with a "
     "default dialog procedure: OK and Cancel end it, OK\nprinting what its edits hold (\"edit "
     "107: text\"); the run then ends\nwith 0 (2 when there is no such template or it cannot "
     "be made)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (v.empty()) {
             *error = "the template's number or name is empty";
             return false;
         }
         o.showDialog = v;
         return true;
     }},
    {"--network", nullptr,
     "the support library reports a network, so the configuration dialog\noffers \"Network "
     "Password\" (the platform has no network logon of its own)",
     [](LauncherOptions& o, const std::string&, std::string*) { return o.network = true; }},
    {"--record", "FILE",
     "write what the module's screen shows as a lossless animated WebP: on\nthe headless "
     "display on virtual time (the same run gives the same\nfile), on X11 as the module "
     "presents it, at real times. It is written\nunnamed and takes its name when the run ends; "
     "a run killed before that\nleaves no file. A file that cannot be written is refused at "
     "the start",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         if (v.empty()) {
             *error = "the file name is empty";
             return false;
         }
         o.recordFile = v;
         return true;
     }},
    {"--record-fps", "N",
     "frames a second of --record (1 to 40, default 20); a frame that shows\nnothing new makes "
     "the one before it last longer instead",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         uint64_t n = 0;
         // ParseDecimal is given only the upper bound, so 0 needs its own test.
         if (!ParseDecimal(v, 40, &n) || n == 0)
             return RefuseValue(error, "a whole number from 1 to 40", v);
         o.recordFps = (int)n;
         // Remembered because the parser refuses a frame rate or scale without --record once the
         // whole line is read; the value alone could not show it, as 20 may be given explicitly.
         return o.recordTuned = true;
     }},
    {"--record-scale", "N",
     "--record shrinks each side N times (1 to 16, default 1), keeping the\ntop left pixel of "
     "each N x N block",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         uint64_t n = 0;
         if (!ParseDecimal(v, 16, &n) || n == 0)
             return RefuseValue(error, "a whole number from 1 to 16", v);
         o.recordScale = (int)n;
         return o.recordTuned = true;
     }},
    {"--help", nullptr, "this text",
     [](LauncherOptions& o, const std::string&, std::string*) { return o.help = true; }},
    {"--version", nullptr, "the module's name and version, then the name it is listed by",
     [](LauncherOptions& o, const std::string&, std::string*) { return o.version = true; }},
};

// The row of the option called `name`, the launcher's or a display driver's.
const LauncherOption* FindOption(const std::string& name) {
    // The launcher's rows are searched first, so a driver's row of the same name would never be
    // reached; between drivers the first in DisplayDrivers() wins. The pointer leads into a row
    // table, not into a DisplayDriver.
    for (const LauncherOption& option : kOptions)
        if (name == option.name)
            return &option;
    for (const DisplayDriver& d : DisplayDrivers())
        for (const LauncherOption& option : d.options)
            if (name == option.name)
                return &option;
    return nullptr;
}

// "  HEAD                 text", the text's further lines below its first.
std::string Row(const std::string& head, const std::string& text) {
    const std::string indent(23, ' ');
    // Pads the head so that the text starts in column 24: "--scale N" has 9 characters and gets 12
    // blanks, 2 + 9 + 12 = 23. A head of 20 or more gets two blanks, so its first line starts
    // further right than the lines below it.
    std::string out = "  " + head + std::string(head.size() < 20 ? 21 - head.size() : 2, ' ');
    for (char c : text)
        out += c == '\n' ? "\n" + indent : std::string(1, c);
    return out + "\n";
}

std::string OptionRows(std::span<const LauncherOption> options) {
    std::string out;
    for (const LauncherOption& o : options)
        out += Row(std::string(o.name) + (o.argument ? std::string(" ") + o.argument : ""), o.help);
    return out;
}

} // namespace

std::span<const LauncherOption> LauncherOwnOptions() {
    return kOptions;
}

// Splits at the first lower-case x, so "640X480" is refused. Each side may be 1 to 8192, which
// fits an int, and *w and *h are written only when both are good, so a caller's defaults survive a
// refusal.
bool ParseSizeOption(const std::string& text, int* w, int* h) {
    size_t x = text.find('x');
    uint64_t a, b;
    if (x == std::string::npos || !ParseDecimal(text.substr(0, x), 8192, &a) ||
        !ParseDecimal(text.substr(x + 1), 8192, &b) || a == 0 || b == 0)
        return false;
    *w = (int)a;
    *h = (int)b;
    return true;
}

bool RefuseValue(std::string* error, const std::string& expected, const std::string& value) {
    *error = "expected " + expected + ", not \"" + value + "\"";
    return false;
}

bool ParseLauncherOptions(int argc, char** argv, LauncherOptions* o, std::string* error) {
    // Skips the program's name. With argc 0 both ends are argv + 0, which gives an empty list.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    std::vector<std::string> moduleWords;
    int i = 0;
    for (; i < (int)args.size(); ++i) {
        std::string arg = args[i];
        // Nothing after -- is looked at: the words from i on go to the module as they are, even
        // --window-id.
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.rfind("--", 0) != 0) {
            // The module's command line starts here; the placement options that a host
            // appended to it are read in its place.
            std::vector<std::string> host;
            // Splits the rest of the line in two: host options to be parsed here and words for the
            // module. From "--headless /s --window-id 26", args ends up as "--headless --window-id
            // 26" and moduleWords as "/s".
            if (!PullHostOptions({args.begin() + i, args.end()}, &host, &moduleWords, error))
                return false;
            args.resize((size_t)i);
            args.insert(args.end(), host.begin(), host.end());
            // Cancels the loop's ++i, so the next pass reads the first word just put at this
            // position, or the loop ends if there was none. At the first argument i becomes -1 for
            // a moment, so it must stay signed.
            --i;
            continue;
        }
        std::string name = arg, value;
        bool inlineValue = false;
        // Only the first = splits, so a value may contain more of them: --windows-dir=a=b sets
        // "a=b".
        if (size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const LauncherOption* option = FindOption(name);
        if (!option) {
            *error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (!option->argument && inlineValue) {
            *error = name + " takes no value";
            return false;
        }
        if (option->argument && !inlineValue) {
            if (i + 1 >= (int)args.size()) {
                *error = name + " needs a value: " + option->argument;
                return false;
            }
            // Takes the next word whatever it looks like, even one starting with --, and moves i
            // past it so that it is not parsed as an option.
            value = args[(size_t)++i];
        }
        std::string why;
        // The function writes straight into *o, so after a failure *o still holds what the options
        // before this one set.
        if (!option->set(*o, value, &why)) {
            *error = name + ": " + why;
            return false;
        }
    }
    moduleWords.insert(moduleWords.end(), args.begin() + i, args.end());
    std::string line;
    for (const std::string& word : moduleWords)
        line += (line.empty() ? "" : " ") + word;
    o->commandLine = line;
    // An empty recordFile can only mean that --record was not given, because its row refuses an
    // empty name.
    if (o->recordTuned && o->recordFile.empty()) {
        *error = "--record-fps and --record-scale need --record";
        return false;
    }
    if (o->headless && !o->display.empty() && o->display != "headless") {
        *error = "--headless and --display " + o->display + " contradict each other";
        return false;
    }
    if (o->headless)
        o->display = "headless";
    // From here on the two fields agree: headless is true exactly when display is "headless",
    // whichever way it was asked for. With no display named, display stays empty and headless
    // false. The X11 and Wayland checks called below rely on this, as they read display and not
    // headless.
    o->headless = o->display == "headless";
    // Each driver refuses the options of its own that cannot work together, or that would go
    // unused with the display the run asks for.
    for (const DisplayDriver& d : DisplayDrivers())
        if (d.checkOptions && !d.checkOptions(*o, error))
            return false;
    // --help and --version do not cut the parsing short; they are only flags, and an error
    // elsewhere on the line still wins.
    return true;
}

std::string LauncherUsage(const char* program) {
    std::string p = program ? program : "orvfal";
    std::string displays, driverOptions;
    for (const DisplayDriver& d : DisplayDrivers()) {
        displays += Row(d.name, d.description);
        if (!d.options.empty())
            driverOptions +=
                "\nOptions of the " + std::string(d.name) + " display:\n" + OptionRows(d.options);
    }
    // The exit code 3 in the text is typed by hand, so it must be changed together with
    // kForcedEndExitCode, as must the option names in the prose when a row is renamed.
    return "Usage: " + p +
           " [HOST OPTIONS] [--] [MODULE COMMAND LINE...]\n"
           R"(
Runs the module on the Wayland desktop named by WAYLAND_DISPLAY, else on the X11 desktop
named by DISPLAY, or on a virtual screen with --headless.
Host options come first; the remaining arguments, joined by single blanks, are the module's
command line (for the saver: /s to run it, /c to configure it). --window-id and --root, also
written -window-id and -root, are host options wherever they stand, as screen-saver daemons
append them to the command they run; after a -- everything is the module's.

Host options:
)" + OptionRows(kOptions) +
           "\nDisplays built in:\n" + displays + driverOptions +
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

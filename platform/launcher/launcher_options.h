// The launcher's command line: host options first, then the module's command line.
//
// Every host option is one row of a table (LauncherOption): its name, its argument, its help
// and what it sets. The launcher's own rows are in launcher_options.cpp; each display driver
// brings the rows of its own options in its DisplayDriver entry (display_drivers.h), and keeps
// what they set in a settings record of its own (DriverSettings below). The parser, --help and
// the manual page's check (which reads --help) all read those tables, so an option is added by
// adding its row.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct LauncherOptions;

struct LauncherOption {
    const char* name;     // "--size"
    const char* argument; // its value's name for --help ("WxH"); null for a flag
    // --help's text, shown from column 24: lines of at most 72 characters, separated by '\n'.
    const char* help;
    // Takes the value (empty for a flag) into the options; false, with what is wrong with the
    // value in *error (the parser puts the option's name before it), when it is refused.
    bool (*set)(LauncherOptions& options, const std::string& value, std::string* error);
};

struct LauncherOptions {
    bool help = false;
    bool version = false;
    bool headless = false; // the headless display runs (--headless, --display headless)
    std::string display;   // the display driver asked for; empty: the first available
    uint32_t clockStart = 0;
    bool clockStartGiven = false;
    std::vector<std::string> faults; // "API:N" each
    std::string windowsDir;
    bool windowsDirGiven = false;
    std::string displayName;
    bool network = false;     // the support library reports a network, so a network password
    std::string showDialog;   // --show-dialog: the template to preview instead of the entry
    std::string recordFile;   // --record: the screen as shown, an animated WebP; empty: none
    int recordFps = 20;       // --record-fps
    int recordScale = 1;      // --record-scale
    bool recordTuned = false; // --record-fps or --record-scale given
    std::string previewTitle; // set by the launcher: the module's description
    std::string commandLine;
    // What each display driver's options set, by the driver's name (see DriverSettings).
    std::map<std::string, std::any> driverSettings;
};

// The settings record of the driver `driver`, made with its defaults when no option has set
// it yet. Settings is the driver's own type, the same for every call with that name.
template <class Settings> Settings& DriverSettings(LauncherOptions& options, const char* driver) {
    std::any& slot = options.driverSettings[driver];
    if (!slot.has_value())
        slot = Settings{};
    return std::any_cast<Settings&>(slot);
}
template <class Settings>
Settings DriverSettings(const LauncherOptions& options, const char* driver) {
    auto it = options.driverSettings.find(driver);
    return it == options.driverSettings.end() ? Settings{} : std::any_cast<Settings>(it->second);
}

// False, with one line saying what is wrong in *error, for a bad option or value.
bool ParseLauncherOptions(int argc, char** argv, LauncherOptions* options, std::string* error);

// The launcher's own options, whatever the display.
std::span<const LauncherOption> LauncherOwnOptions();

// The --help text.
std::string LauncherUsage(const char* program);

// For the options' set functions: "WxH" with each side from 1 to 8192; and the refusal of a
// value, "expected EXPECTED, not "VALUE"" in *error, returning false.
bool ParseSizeOption(const std::string& text, int* width, int* height);
bool RefuseValue(std::string* error, const std::string& expected, const std::string& value);

// Exit code of a run that the host ended before the module returned on its own.
constexpr int kForcedEndExitCode = 3;

} // namespace platform

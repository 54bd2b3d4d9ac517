// The headless display as the launcher starts it: its options, its script and its picture.
#include "platform/launcher/headless_driver.h"

#include "platform/display/headless/headless_display.h"
#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/launcher/display_drivers.h"

#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kName = "headless";

HeadlessSettings& Settings(LauncherOptions& o) {
    return DriverSettings<HeadlessSettings>(o, kName);
}

constexpr LauncherOption kOptions[] = {
    {"--size", "WxH", "the virtual screen's size (default 640x480)",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         HeadlessSettings& s = Settings(o);
         if (!ParseSizeOption(v, &s.width, &s.height))
             return RefuseValue(error, "WxH between 1x1 and 8192x8192, such as 640x480", v);
         return s.sizeGiven = true;
     }},
    {"--desktop", "FILE.png",
     "the virtual desktop's picture (default: a plain picture of its own);\nplaced at the top "
     "left, cut to the screen",
     [](LauncherOptions& o, const std::string& v, std::string*) {
         Settings(o).desktopPng = v;
         return true;
     }},
    {"--script", "FILE", "the scripted user, see below",
     [](LauncherOptions& o, const std::string& v, std::string*) {
         Settings(o).scriptFile = v;
         return true;
     }},
    {"--max-time", "MS", "a headless run ends at this virtual time at the latest",
     [](LauncherOptions& o, const std::string& v, std::string* error) {
         uint64_t n = 0;
         if (!ParseDecimal(v, 0xFFFFFFFFu, &n) || n == 0)
             return RefuseValue(error, "milliseconds from 1 to 4294967295", v);
         Settings(o).maxTime = (uint32_t)n;
         return true;
     }},
};

// The virtual screen's options mean nothing to another display (--help and --version run none).
bool CheckOptions(const LauncherOptions& o, std::string* error) {
    if (o.headless || o.help || o.version)
        return true;
    const HeadlessSettings s = HeadlessSettingsOf(o);
    const char* unused = !s.scriptFile.empty()   ? "--script"
                         : !s.desktopPng.empty() ? "--desktop"
                         : s.maxTime != 0        ? "--max-time"
                         : s.sizeGiven           ? "--size"
                                                 : nullptr;
    if (unused) {
        *error = std::string(unused) + " needs --headless";
        return false;
    }
    return true;
}

bool Available(const LauncherOptions&, std::string*) {
    return true;
}

std::unique_ptr<Display> Create(const LauncherOptions& o, std::string* error) {
    const HeadlessSettings s = HeadlessSettingsOf(o);
    HeadlessOptions h;
    h.width = s.width;
    h.height = s.height;
    h.desktopPng = s.desktopPng;
    h.maxTime = s.maxTime;
    // Without a script the run lasts until --max-time; with neither it ends at the program's
    // first wait, as a run that nothing will ever end must not spin on in virtual time.
    h.endWhenScriptDone = !s.scriptFile.empty() || s.maxTime == 0;
    h.endOnSignals = true;
    h.faults = ShouldFail; // --fail reaches the display's fault points
    if (!s.scriptFile.empty()) {
        std::string text;
        if (!ReadScriptFile(s.scriptFile, &text, error) ||
            !ParseScript(text, s.scriptFile, s.width, s.height, &h.script, error))
            return nullptr;
    }
    return HeadlessDisplay::Create(h, error);
}

// Every headless run is a screen of its own unless runs give the same --display-name.
std::string ScreenName(const LauncherOptions& o) {
    return o.displayName.empty() ? "headless-" + std::to_string((long)getpid()) : o.displayName;
}

} // namespace

HeadlessSettings HeadlessSettingsOf(const LauncherOptions& o) {
    return DriverSettings<HeadlessSettings>(o, kName);
}

DisplayDriver HeadlessDriver() {
    return {kName,    "the virtual screen, only when asked for: virtual time, a scripted user",
            true,     Available,
            Create,   ScreenName,
            kOptions, CheckOptions};
}

} // namespace platform

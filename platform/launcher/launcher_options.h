// The launcher's command line: host options first, then the module's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LauncherOptions {
    bool help = false;
    bool version = false;
    bool headless = false; // the headless display runs (--headless, --display headless)
    std::string display;   // the display driver asked for; empty: the first available
    int width = 640, height = 480;
    bool sizeGiven = false;
    uint32_t clockStart = 0;
    bool clockStartGiven = false;
    std::string desktopPng;
    std::string scriptFile;
    std::vector<std::string> faults; // "API:N" each
    std::string windowsDir;
    bool windowsDirGiven = false;
    uint32_t maxTime = 0;
    std::string displayName;
    std::string present; // X11 presentation mode
    std::string output;  // Wayland: the output the module's screen is; empty: the first
    // Hosted on X11: the program's screen is an X window given by id (--window-id, or
    // XSCREENSAVER_WINDOW when no display option says otherwise), the root window, or a
    // preview window of that size.
    unsigned long windowId = 0;
    bool windowIdGiven = false;
    bool root = false;
    bool preview = false;
    int previewWidth = 0, previewHeight = 0;
    std::string previewTitle; // set by the launcher: the module's description
    int scale = 0;            // X11: windows other than the saver's magnified N times; 0: from
                              // the X server's resolution
    int pixelSize = 1;        // X11: each of the module's pixels shown as N x N real ones
    bool network = false;     // the support library reports a network, so a network password
    std::string showDialog;   // --show-dialog: the template to preview instead of the entry
    std::string commandLine;
};

// False, with one line saying what is wrong in *error, for a bad option or value.
bool ParseLauncherOptions(int argc, char** argv, LauncherOptions* options, std::string* error);

// An X window id: decimal, or hexadecimal after 0x; not 0. False when `text` is none.
bool ParseWindowId(const std::string& text, unsigned long* id);

// The --help text.
std::string LauncherUsage(const char* program);

// Exit code of a run that the host ended before the module returned on its own.
constexpr int kForcedEndExitCode = 3;

} // namespace platform

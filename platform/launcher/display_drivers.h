// The displays this build can run on: a small table of drivers, tried in order. --display NAME
// picks one by name; without it the first one available here runs. A driver that only makes
// sense when asked for (the virtual screen of tests and renders) is never picked on its own.
//
// Each driver lives in a file of its own (wayland_driver.cpp, x11_driver.cpp,
// headless_driver.cpp) with its options; a build leaves out a driver whose CMake option
// (ORV_WAYLAND, ORV_DISPLAY_X11) is off.
#pragma once

#include "platform/display/display.h"
#include "platform/launcher/launcher_options.h"

#include <memory>
#include <span>
#include <string>

namespace platform {

struct DisplayDriver {
    const char* name;
    const char* description; // one line for --help
    bool onlyWhenNamed;
    // Whether it can run here; false with the reason in *why.
    bool (*available)(const LauncherOptions& options, std::string* why);
    // Null, with a one-line reason in *error, when it cannot start.
    std::unique_ptr<Display> (*create)(const LauncherOptions& options, std::string* error);
    // The name of the screen it shows on: runs of the module on the same screen see each
    // other as previous instances.
    std::string (*screenName)(const LauncherOptions& options);
    // The host options of this display alone; what they set is kept in the driver's own
    // DriverSettings record, under its name.
    std::span<const LauncherOption> options;
    // Once every option is read: false, with the reason in *error, when the driver's options
    // contradict each other or are given for a run on another display. May be null.
    bool (*checkOptions)(const LauncherOptions& options, std::string* error);
};

// Every driver built in, in the order they are tried.
std::span<const DisplayDriver> DisplayDrivers();

// Null when no driver has that name.
const DisplayDriver* FindDisplayDriver(const std::string& name);
// "x11, headless": the names, in order.
std::string DisplayDriverNames();

// The driver the options ask for (--display), else the first available one; null, with the
// reason in *error, when there is none.
const DisplayDriver* ChooseDisplayDriver(const LauncherOptions& options, std::string* error);

// The drivers' entries, one in each driver's file.
DisplayDriver WaylandDriver();
DisplayDriver X11Driver();
DisplayDriver HeadlessDriver();

} // namespace platform

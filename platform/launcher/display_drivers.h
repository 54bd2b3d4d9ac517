// The displays this build can run on: a small table of drivers, tried in order. --display NAME
// picks one by name; without it the first one available here runs. A driver that only makes
// sense when asked for (the virtual screen of tests and renders) is never picked on its own.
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

} // namespace platform

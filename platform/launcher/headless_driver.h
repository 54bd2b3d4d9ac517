// The headless display's entry in the table of drivers: its options and what they set.
#pragma once

#include "platform/launcher/launcher_options.h"

#include <string>

namespace platform {

// What the headless display's options set.
struct HeadlessSettings {
    int width = 640, height = 480;
    bool sizeGiven = false;
    std::string desktopPng;
    std::string scriptFile;
    uint32_t maxTime = 0;
};

HeadlessSettings HeadlessSettingsOf(const LauncherOptions& options);

} // namespace platform

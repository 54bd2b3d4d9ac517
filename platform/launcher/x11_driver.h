// The X11 display's entry in the table of drivers: its options and what they set.
#pragma once

#include "platform/display/x11/x11_display.h"
#include "platform/launcher/launcher_options.h"

#include <string>

namespace platform {

// What the X11 display's options set.
struct X11Settings {
    // --present, --pixel-size, --scale, and where the run is hosted (--window-id, --root,
    // --preview); the launcher adds the fault points and the preview's title.
    X11Options display;
    bool presentGiven = false;
    bool windowIdGiven = false, rootGiven = false, previewGiven = false;
};

X11Settings X11SettingsOf(const LauncherOptions& options);

// An X window id: decimal, or hexadecimal after 0x; not 0. False when `text` is none.
bool ParseWindowId(const std::string& text, unsigned long* id);

} // namespace platform

// The X11 display: each top-level window of the program is an X window, the screen's picture
// reaches the X server through MIT-SHM where it has it (XPutImage otherwise), input comes from
// the X connection and SIGINT/SIGTERM/SIGHUP.
#pragma once

#include "platform/display/display.h"

#include <memory>
#include <string>

namespace platform {

// How Present sends the screen to the X server.
enum class X11Present {
    Changed, // only what the damage names, batched the way that measured cheapest
    Tiles,   // only what changed: scattered pixels grouped into small tiles sent as images
    Points,  // only what changed: scattered pixels drawn as points batched by colour
    Whole,   // the whole frame on every Present (for comparison)
};

struct X11Options {
    X11Present present = X11Present::Changed;
    bool useShm = true; // false: never use MIT-SHM, even when the server has it
};

// Parses a --present value: "changed", "tiles", "points" or "whole". False when unknown.
bool ParseX11Present(const std::string& text, X11Present* present);

// Opens `displayName` (null: $DISPLAY). Null, with a one-line reason in *error, when the
// display cannot be opened. Only one X11 display may exist at a time in a process (it owns
// the process's SIGINT, SIGTERM and SIGHUP handling while it lives).
std::unique_ptr<Display> CreateX11Display(const char* displayName, std::string* error);
std::unique_ptr<Display> CreateX11Display(const char* displayName, const X11Options& options,
                                          std::string* error);

} // namespace platform

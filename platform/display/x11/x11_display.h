// The X11 display: each top-level window of the program is an X window, the screen's picture
// reaches the X server through MIT-SHM where it has it (XPutImage otherwise), input comes from
// the X connection and SIGINT/SIGTERM/SIGHUP.
//
// Choices made here:
// - A full-screen topmost window (the saver) and every system-modal window are
//   override-redirect: no window manager may frame, move or restack them, so the saver covers
//   everything and system-modal windows stay above it. Both take the X input focus when shown.
//   Other windows are managed, with Motif hints asking for no decoration (the platform draws
//   its own frames) and WM_TRANSIENT_FOR naming their owner.
// - Keyboard and pointer are grabbed while a full-screen topmost window is shown (showing it
//   asks for the grab, GrabInput(false) gives it up). While another client holds a grab, the
//   waits for input try again every 100 ms for as long as the window is up, and stderr says
//   once what is missing and once that all is taken.
// - Activation: once one of the program's windows has had the X focus, the focus moving to a
//   window of another client is Deactivated, and its coming back Activated.
// - Present sends only the damage: rectangles as images; scattered pixels as points batched by
//   colour, or, when one Present has more than 4096 colours, as runs of dirty 16x16 tiles (one
//   image of the whole screen once they cover half of it). This
//   measured cheapest for the program and the server (bench/x11/measure.sh).
// - After a lost connection no X call is made again: stderr says what happened in one line,
//   PollInput reports Terminate once, and every WaitForInput reports it, so the program can
//   never wait for ever.
#pragma once

#include "platform/display/display.h"

#include <memory>
#include <string>

namespace platform {

// How Present sends the screen to the X server.
enum class X11Present {
    Points, // only what changed: scattered pixels drawn as points batched by colour
    Tiles,  // only what changed: scattered pixels grouped into small tiles sent as images
    Whole,  // the whole frame on every Present (for comparison)
};

struct X11Options {
    X11Present present = X11Present::Points; // measured cheapest
    bool useShm = true; // false: never use MIT-SHM, even when the server has it
};

// Parses a --present value: "changed", "tiles", "points" or "whole". False when unknown.
// "points", "tiles" or "whole"; "changed" names the default, points.
bool ParseX11Present(const std::string& text, X11Present* present);

// Opens `displayName` (null: $DISPLAY). Null, with a one-line reason in *error, when the
// display cannot be opened. Only one X11 display may exist at a time in a process (it owns
// the process's SIGINT, SIGTERM and SIGHUP handling while it lives).
std::unique_ptr<Display> CreateX11Display(const char* displayName, std::string* error);
std::unique_ptr<Display> CreateX11Display(const char* displayName, const X11Options& options,
                                          std::string* error);

} // namespace platform

// The Wayland display: the program's screen is one output of a Wayland compositor.
//
// Choices made here:
// - The saver's full-screen window is a layer surface on the overlay layer of the program's
//   output (the first, or WaylandOptions::output), anchored to every edge, exclusive zone -1,
//   exclusive keyboard interactivity, the pointer hidden over it. Every other output gets a
//   black overlay surface of its own while the saver is up, whose input is the program's too.
//   The program's windows shown above the saver (its password dialogs) get no surface: the
//   window system composes them into its frame, which the saver's surface shows; their input
//   arrives through the saver's surface, in screen coordinates.
// - Every other top-level window is an xdg_toplevel showing its own rectangle of the
//   program's screen, with the platform's own frame (client-side decoration is asked for where
//   the compositor offers the choice), a fixed size, and its owner as parent. A compositor
//   places such windows itself; the window system keeps its own idea of where each is, and
//   input is translated from surface coordinates to that place. A drag that moves a window
//   (the window system moving it while a button is down) becomes the compositor's interactive
//   move.
// - While the saver's window holds the input (GrabInput), no other client may have it: the
//   session lock where the compositor offers one, else the input inhibitor, else stderr says
//   once that other windows stay reachable.
// - Pixels: the program's screen lives in one shared-memory pool, lent to the program, that
//   every surface's buffer is a view of (no copy, no conversion: the program's pixels are
//   XRGB8888). Damage reaches the compositor as a few dozen merged rectangles per frame.
// - The connection is flushed at least every 128 requests and, when the socket is full,
//   after waiting for it to drain: the client library drops a connection whose buffer fills.
// - A lost connection: one line on stderr, then every wait reports Terminate.
#pragma once

#include "platform/display/display.h"

#include <memory>
#include <string>

namespace platform {

struct WaylandOptions {
    std::string output;   // the output the program's screen is; empty: the first one
    bool preview = false; // the whole screen in one ordinary window of previewWidth x previewHeight
    int previewWidth = 320, previewHeight = 240;
    std::string previewTitle;
    int pixelSize = 1; // each of the program's pixels shown as pixelSize x pixelSize real ones
    int scale = 0;     // windows other than the saver's magnified; 0: from the output's scale
    FaultCheck faults;
};

// Connects to `socketName` (null: $WAYLAND_DISPLAY). Null, with a one-line reason in *error,
// when the compositor cannot be reached or offers too little.
std::unique_ptr<Display> CreateWaylandDisplay(const char* socketName, const WaylandOptions& options,
                                              std::string* error);

} // namespace platform

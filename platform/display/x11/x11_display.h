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
// - Keyboard and pointer are grabbed for the window GrabInput names (the window system names
//   its full-screen one) while that window is shown; GrabInput(0) gives them up. While another
//   client holds a grab, the waits for input try again every 100 ms for as long as the window
//   is up, and stderr says once what is missing and once that all is taken.
// - Activation: once one of the program's windows has had the X focus, the focus moving to a
//   window of another client is Deactivated, and its coming back Activated.
// - Present sends only the damage, walked in its order by ForEachChange: the colour groups as
//   points, one request per colour, rewritten points by their colours (or, in more than 256
//   colours, as the area around them), and rectangles as images.
// - Hosted (X11Host other than Desktop): the program's whole screen is shown in one X window,
//   the screen being that window's size at the start; the display makes no window for any
//   program window (a dialog too is drawn where it is on that screen), grabs nothing, neither
//   hides nor warps the pointer and reports no keyboard, pointer or activation input, since
//   the host (a screen-saver daemon, a locker) owns input and ends the run by a signal. A
//   resize of the window is followed by showing the same screen stretched to the new size:
//   the program sized its windows and the sand for the screen it was given, so keeping that
//   screen keeps the animation going without a restart. The window's destruction ends the
//   run (Terminate, with one line on stderr); so does closing a preview window, which counts
//   as the user's own end (ClosedByUser).
// - Magnified windows (X11Options::scale above 1): each is drawn from the program's screen
//   into its own X window at `factor` real pixels per pixel of the program, and pointer
//   positions in it are mapped back through the same factor, so that the program's dialog
//   units and hit tests stay as they were. An untitled window owned by a magnified one (a combo's
//   list, a menu) keeps its place relative to the owner's picture, since centring each on its own
//   would tear them apart. Every other one is centred where the program centres it and moved just
//   enough to be on the screen (magnified less where it would not fit), so its picture covers its
//   unmagnified place. While the user drags one, the pointer counts in real pixels, so that it
//   follows the pointer.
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
    Whole,  // the whole frame on every Present (for comparison)
};

// Where the program's screen is shown.
enum class X11Host {
    Desktop, // on the X screen itself, an X window for each top-level window of the program
    Window,  // hosted in an existing window (X11Options::window), which the display does not own
    Root,    // hosted in the root window
    Preview, // hosted in an ordinary window of its own, X11Options::preview*; closing it ends
             // the run
};

struct X11Options {
    X11Present present = X11Present::Points;
    bool useShm = true; // false: never use MIT-SHM, even when the server has it
    // Room of the strip that images go through, in bytes (at least one row); smaller only in
    // tests, to send areas in many strips.
    int stripBytes = 1 << 20;
    X11Host host = X11Host::Desktop;
    unsigned long window = 0; // X11Host::Window: the window's id
    int previewWidth = 320, previewHeight = 240;
    std::string previewTitle; // the preview window's title
    // Each of the program's pixels is shown as pixelSize x pixelSize real ones; the program's
    // screen is the real one divided by it.
    int pixelSize = 1;
    // Every window but a full-screen one (the saver's) is shown magnified scale times (on top
    // of pixelSize), placed about its centre; the program sees no difference. 0: from the X
    // server's resolution (Xft.dpi, else the screen's millimetres), 2 at 192 dpi and up.
    // Hosted, nothing is magnified.
    int scale = 0;
    // The display's fault points ("XShmAttach", "XCreateImage", "CreateHostWindow").
    FaultCheck faults;
};

// Parses a --present value: "changed" or "points" (both the default), or "whole". False when
// unknown.
bool ParseX11Present(const std::string& text, X11Present* present);

// Opens `displayName` (null: $DISPLAY). Null, with a one-line reason in *error, when the
// display cannot be opened. Only one X11 display may exist at a time in a process (it owns
// the process's SIGINT, SIGTERM and SIGHUP handling while it lives).
std::unique_ptr<Display> CreateX11Display(const char* displayName, std::string* error);
std::unique_ptr<Display> CreateX11Display(const char* displayName, const X11Options& options,
                                          std::string* error);

} // namespace platform

// The colour chooser's grid of colour boxes, a control class of the platform ("OrvColorGrid"):
// eight boxes a row, as many rows as its colours need. Arrow keys move the focus from box to
// box; a click or Space chooses the box under the focus, a double click chooses it and asks the
// dialog to confirm. The chosen box wears a heavy black frame, the focus a dotted one.
#pragma once

#include <win16.h>

namespace platform {

constexpr int kColourGridColumns = 8;

// Messages (the class's own, from WM_USER)
constexpr UINT CGM_SETCOLORS = WM_USER + 0;    // wParam the count, lParam a COLORREF array
constexpr UINT CGM_GETCOLOR = WM_USER + 1;     // wParam a box; returns its colour
constexpr UINT CGM_SETSELECTION = WM_USER + 2; // wParam a box, or (WPARAM)-1 for none
constexpr UINT CGM_GETSELECTION = WM_USER + 3; // returns the chosen box, -1 when none
constexpr UINT CGM_SETFOCUSBOX = WM_USER + 4;  // wParam the box the focus frame is on
constexpr UINT CGM_GETFOCUSBOX = WM_USER + 5;
constexpr UINT CGM_FINDCOLOR = WM_USER + 6; // lParam a colour; returns its first box, or -1

// Notifications, in WM_COMMAND to the parent (HIWORD(lParam))
constexpr UINT CGN_CHOSEN = 1;    // the user chose a box
constexpr UINT CGN_CONFIRMED = 2; // the user double-clicked a box, choosing it

// Registers the class for every module, once. False when RegisterClass failed.
bool RegisterColourGridClass();
extern const char kColourGridClass[];

} // namespace platform

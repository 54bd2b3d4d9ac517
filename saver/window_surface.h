// The sand world's DrawingSurface on the saver window's device context, with the background
// snapshot the world restores pixels from when the field is not black.
#pragma once

#include "sand/drawing_surface.h"

#include <win16.h>

class WindowSurface : public DrawingSurface {
  public:
    constexpr WindowSurface() = default;

    // Straight onto the window, one pixel at a time; the platform clips what lies outside.
    void PlotPixel(SHORT x, SHORT y, COLORREF colour) override;
    void RestorePixel(SHORT x, SHORT y) override;
    void RestoreField() override;

    HDC windowDC = 0;            // GetDC of the saver window, from the first tick on
    HDC snapshotDC = 0;          // memory DC holding the snapshot; none for a black field
    HBITMAP snapshotBitmap = 0;  // cx x cy, selected into snapshotDC
    HGDIOBJ displacedBitmap = 0; // what selecting snapshotBitmap displaced
};

extern WindowSurface SaverSurface;

// Gets the window DC and, unless the field is black, takes the snapshot of what the window
// shows. Zero when a step fails; what was made before stays recorded for the release.
BOOL AcquireDrawingSurface(HWND window);

// The snapshot half of ReleaseSandWorld: deselects, deletes and forgets the snapshot. The window
// DC is not touched. A second call releases nothing.
void ReleaseSnapshot(void);

// AllocateSandWorld's half: the snapshot references become none.
void ForgetSnapshot(void);

// Everything none again, without releasing (tests).
void ResetWindowSurface(void);

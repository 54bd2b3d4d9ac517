/*
 * Draws the sand through GDI on the saver window's device context and puts background back, either
 * as plain black or by copying from a bitmap taken of the window. AcquireDrawingSurface obtains
 * the handles the drawing methods use, and needs SandWorld's size set beforehand because the
 * bitmap takes its dimensions from there. ReleaseSnapshot later frees the bitmap and its memory
 * DC.
 */
#include "saver/window_surface.h"

#include "sand/sand_world.h"
#include "settings/saver_settings.h"

WindowSurface SaverSurface;

namespace {

BOOL FieldIsBlack(void) {
    return SaverSettings.eraseBackground != 0;
}

SHORT FieldWidth(void) {
    return (SHORT)SandWorld.cx;
}
SHORT FieldHeight(void) {
    return (SHORT)SandWorld.cy;
}

} // namespace

void WindowSurface::PlotPixel(SHORT x, SHORT y, COLORREF colour) {
    SetPixel(windowDC, x, y, colour);
}

void WindowSurface::RestorePixel(SHORT x, SHORT y) {
    // The snapshot shares the field's origin, so pixel (5, 7) is copied back from (5, 7).
    if (FieldIsBlack())
        PatBlt(windowDC, x, y, 1, 1, BLACKNESS);
    else
        BitBlt(windowDC, x, y, 1, 1, snapshotDC, x, y, SRCCOPY);
}

void WindowSurface::RestoreField() {
    if (FieldIsBlack())
        PatBlt(windowDC, 0, 0, FieldWidth(), FieldHeight(), BLACKNESS);
    else
        BitBlt(windowDC, 0, 0, FieldWidth(), FieldHeight(), snapshotDC, 0, 0, SRCCOPY);
}

BOOL AcquireDrawingSurface(HWND window) {
    WindowSurface& surface = SaverSurface;
    if (surface.windowDC != 0)
        return TRUE;
    surface.windowDC = GetDC(window);
    if (surface.windowDC == 0)
        return FALSE;
    if (FieldIsBlack()) {
        ForgetSnapshot();
        return TRUE;
    }
    surface.snapshotDC = CreateCompatibleDC(surface.windowDC);
    if (surface.snapshotDC == 0)
        return FALSE;
    // Compatible with the window DC, not the memory DC: a new memory DC holds a monochrome bitmap,
    // and the snapshot would lose its colours.
    surface.snapshotBitmap = CreateCompatibleBitmap(surface.windowDC, FieldWidth(), FieldHeight());
    if (surface.snapshotBitmap == 0)
        return FALSE;
    surface.displacedBitmap = SelectObject(surface.snapshotDC, surface.snapshotBitmap);
    if (surface.displacedBitmap == 0)
        return FALSE;
    // The window never paints its own background over a desktop field, so this is the desktop
    // as it was when the saver started.
    BitBlt(surface.snapshotDC, 0, 0, FieldWidth(), FieldHeight(), surface.windowDC, 0, 0, SRCCOPY);
    return TRUE;
}

void ReleaseSnapshot(void) {
    WindowSurface& surface = SaverSurface;
    if (surface.snapshotDC == 0)
        return;
    // GDI does not delete a bitmap that is still selected into a DC, so the displaced one goes
    // back first.
    if (surface.displacedBitmap != 0) {
        SelectObject(surface.snapshotDC, surface.displacedBitmap);
        surface.displacedBitmap = 0;
    }
    if (surface.snapshotBitmap != 0) {
        DeleteObject(surface.snapshotBitmap);
        surface.snapshotBitmap = 0;
    }
    DeleteDC(surface.snapshotDC);
    surface.snapshotDC = 0;
}

void ForgetSnapshot(void) {
    // Drops the handles without freeing anything.
    SaverSurface.snapshotDC = 0;
    SaverSurface.snapshotBitmap = 0;
    SaverSurface.displacedBitmap = 0;
}

void ResetWindowSurface(void) {
    SaverSurface.windowDC = 0;
    ForgetSnapshot();
}

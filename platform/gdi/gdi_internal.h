// What GDI offers the rest of the platform: the screen's picture, its damage, and device
// contexts that draw on it. The window system builds GetDC/BeginPaint on these and keeps their
// geometry current; GDI does all the pixel work.
//
// All coordinates here are screen coordinates; rectangles are DamageRect (right and bottom
// exclusive).
#pragma once

#include "platform/display/display.h"
#include "win16/types.h"

#include <cstdint>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// The current platform's screen (the Screen of screen.h, which writes its queued pixels before
// any of these reads it)

// Allocates the screen's frame buffer (0x00RRGGBB, stride == width), all black, with no damage.
// Calling it again replaces the old screen; screen DCs keep their handles and geometry.
void InitScreen(int width, int height);
// Gives up a frame the display lent (the screen becomes empty) before the display can go.
void ReturnLentScreen();

FrameBuffer& ScreenFrame();

// What changed since the last present (see Damage for what it holds and how it is shown).
// Once the points exceed a quarter of the screen, or the rewritten ones kMaxRewrittenPoints,
// they are replaced by one full-screen rect.
const Damage& ScreenDamage();

// Forgets the damage once it has been presented, keeping its storage.
void ClearScreenDamage();

// Shows what changed on `display` and forgets it; the frame moves into memory the display
// lends first when the display asks for that. Then `watcher`, if any, sees what was shown.
void PresentScreenTo(Display& display, ScreenWatcher* watcher = nullptr);

// ---------------------------------------------------------------------------------------------
// Device contexts on the screen, for GetDC/BeginPaint/GetWindowDC

// origin: where logical (0,0) lies on the screen (the client area's top-left).
// clip: the visible part, as non-overlapping rectangles in screen coordinates; empty draws
// nothing. Returns 0 when no handle is left.
HDC CreateScreenDC(int originX, int originY, const std::vector<DamageRect>& clip);

// The window system calls this for every live screen DC whenever windows move, show, hide,
// change stacking or go away.
void SetScreenDCGeometry(HDC dc, int originX, int originY, const std::vector<DamageRect>& clip);

// Frees a screen DC made by CreateScreenDC (DeleteDC refuses those: they belong to the window
// system). Unknown handles are ignored.
void DeleteScreenDC(HDC dc);

// True when dc is a live screen DC made by CreateScreenDC.
bool IsScreenDC(HDC dc);

// ---------------------------------------------------------------------------------------------
// Moving pictures around (CS_SAVEBITS, window moves). Screen coordinates; the part of r outside
// the screen is skipped (reads give 0 there). Pasting marks r as damaged.

// The pixels of r, row by row, (r.right - r.left) * (r.bottom - r.top) of them; empty for an
// empty r.
std::vector<uint32_t> CopyScreenRect(const DamageRect& r);

// Puts back what CopyScreenRect(r) returned; does nothing when the size does not match r.
void PasteScreenRect(const DamageRect& r, const std::vector<uint32_t>& pixels);

// Area r (screen coordinates) of the frame was written by the caller: marks it damaged.
void ScreenRectChanged(const DamageRect& r);

// Fills r (screen coordinates, clipped to the screen) with a 0x00RRGGBB colour and marks it
// damaged. For the window system's own drawing (frames, captions) outside any DC.
void FillScreenRect(const DamageRect& r, uint32_t rgb);

// ---------------------------------------------------------------------------------------------
// Colours

// COLORREF (0x00BBGGRR) to the frame buffer's 0x00RRGGBB and back.
// The low three bytes reversed, the top one dropped: one byte swap and a shift.
inline uint32_t ColorRefToPixel(COLORREF c) {
    return __builtin_bswap32(c) >> 8;
}
inline COLORREF PixelToColorRef(uint32_t p) {
    return __builtin_bswap32(p) >> 8;
}

// The solid colour of a brush, as a COLORREF; false for NULL_BRUSH and unknown handles. The
// window system uses FillRect(hdc, &rect, brush) for WM_ERASEBKGND; this is for the rare case it
// needs the colour itself.
bool BrushColor(HBRUSH brush, COLORREF* color);

} // namespace platform

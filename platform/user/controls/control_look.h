// The look shared by the standard controls: the raised face of buttons, the dotted focus frame,
// the drop-down arrow button, greyed text, and the colours and font a control paints with.
#pragma once

#include <win16/gdi.h>
#include <win16/user.h>

namespace platform::controls {

void FillSolid(HDC dc, const RECT& rc, COLORREF colour);
void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void FillSysColor(HDC dc, const RECT& rc, int16_t sysColor);

// One-pixel lines along the inside of rc: top and left in one colour, bottom and right in
// another. Returns rc shrunk by one pixel on every side.
RECT EdgeLines(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight);

// A raised face: `width` lines of highlight at the top and left, of shadow at the bottom and
// right. Returns what lies inside.
RECT DrawRaisedEdge(HDC dc, const RECT& rc, int width);

// Greys text drawn in `ink` on a ground of `ground` within `area` where no solid grey stands
// out from the ground: every other pixel of the ink, in a checkerboard, becomes the ground.
void GreyOut(HDC dc, const RECT& area, COLORREF ink, COLORREF ground);

// The dotted focus rectangle: every other pixel of its outline inverted, so that drawing it
// twice takes it away.
void DrawFocusFrame(HDC dc, const RECT& rc);

// The drop-down arrow button of a combo box, in rc with a one-pixel line of the window frame
// colour on its left: a raised (or, pressed, flat) face with a downward triangle over a short
// bar, greyed when disabled.
void DrawDropArrowButton(HDC dc, const RECT& rc, bool pressed, bool enabled);

// Selects the control's font (0: the system font) and returns the one it displaced.
HFONT SelectControlFont(HDC dc, HFONT font);

// Asks the parent for the control's colours (WM_CTLCOLOR with the DC and the control kind,
// CTLCOLOR_*): the parent may set the DC's text and background colours and returns the brush
// for the background. Without a parent, or when the parent returns none, the window colours.
HBRUSH ControlBrush(HWND control, HDC dc, UINT kind);

// The text colour of a control's label: the DC's, or grey text when the control is disabled.
void SetLabelColour(HDC dc, bool enabled);

// The height of a line of text in the DC's font, or in `font` (0: the system font).
int16_t LineHeight(HDC dc);
int16_t FontLineHeight(HFONT font);

} // namespace platform::controls

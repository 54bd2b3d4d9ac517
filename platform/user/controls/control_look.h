// The 3-D look of Windows 3.1 shared by the standard controls: raised and sunken edges, the dotted
// focus frame, the drop-down arrow button, and the colours and font a control paints with.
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
// The sunken well of edits, combo fields and check boxes: shadow over black at the top and
// left, highlight over the face colour at the bottom and right. Returns what lies inside.
RECT DrawSunkenEdge(HDC dc, const RECT& rc);

// The dotted focus rectangle: every other pixel of its outline inverted, so that drawing it
// twice takes it away.
void DrawFocusFrame(HDC dc, const RECT& rc);

// The drop-down arrow button of a combo box: a raised (or, pressed, flat) face with a
// downward triangle over a short bar, greyed when disabled.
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

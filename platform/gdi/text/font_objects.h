// Font objects as the rest of GDI sees them: the stock fonts' descriptions and the realised
// font of a DC.
#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/text/sized_font.h"
#include "win16/gdi.h"

namespace platform {

// The logical font of stock font `index` (SYSTEM_FONT, ANSI_VAR_FONT, ...).
LOGFONT StockFontLogfont(int16_t index);

// The sized face of the font selected into dc, realised on first use; null when none can be
// had, and every text call then fails.
SizedFont* FontOfDC(const DeviceContextObject& dc);

// The sized face of the stock system font (DrawText's DT_INTERNAL); null as FontOfDC.
SizedFont* SystemFontFace();

// The font object selected into dc (never null for a live DC).
FontObject* FontObjectOfDC(const DeviceContextObject& dc);

} // namespace platform

// The face names of Windows 3.1, and which host face stands in for each.
#pragma once

#include "platform/gdi/text/font_lookup.h"
#include "win16/gdi.h"

namespace platform {

// The kind of face a logical font asks for: by its name when the name is known, else by its
// pitch and family bits (fixed pitch or FF_MODERN: mono; FF_ROMAN: serif; anything else: sans).
FaceKind FaceKindOf(const LOGFONT& logfont);

// Whether the stand-in is set narrower than square (9 pixels across for every 11 down): for
// the small sans faces of Windows 3.1 ("MS Sans Serif", "Helv" and sans faces not named
// otherwise), whose lower case was narrower than DejaVu Sans Bold's; square, or less narrow,
// the templates' texts would not fit the controls they were sized for ("Narrow Sources" beside
// a list's arrow). The system font, mono and serif faces stay square.
bool NarrowStandIn(const LOGFONT& logfont);

// The face name GetTextFace reports: the name asked for (the stand-in answers to it), or for an
// empty name the face of that kind in Windows 3.1.
const char* ReportedFaceName(const LOGFONT& logfont);

} // namespace platform

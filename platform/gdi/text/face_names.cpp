// The face names of Windows 3.1 mapped to kinds of host face.
#include "platform/gdi/text/face_names.h"

#include "win16/strings.h"

#include <iterator>

namespace platform {

namespace {

// Sorts logical fonts into sans, serif or mono by looking the face name up in a fixed table,
// falling back on the pitch and family bits. The other two functions build on that answer, so a
// change to the table also changes which fonts are narrowed.
struct KnownFace {
    const char* name;
    FaceKind kind;
};

constexpr KnownFace kKnownFaces[] = {
    {"System", FaceKind::Sans},
    {"MS Sans Serif", FaceKind::Sans},
    {"Helv", FaceKind::Sans},
    {"Helvetica", FaceKind::Sans},
    {"Arial", FaceKind::Sans},
    {"Small Fonts", FaceKind::Sans},
    {"MS Serif", FaceKind::Serif},
    {"Tms Rmn", FaceKind::Serif},
    {"Times New Roman", FaceKind::Serif},
    {"Roman", FaceKind::Serif},
    {"Courier", FaceKind::Mono},
    {"Courier New", FaceKind::Mono},
    {"Terminal", FaceKind::Mono},
    {"Fixedsys", FaceKind::Mono},
};

} // namespace

FaceKind FaceKindOf(const LOGFONT& logfont) {
    if (logfont.lfFaceName[0] != '\0') {
        for (const KnownFace& f : kKnownFaces) {
            if (lstrcmpi(logfont.lfFaceName, f.name) == 0)
                return f.kind;
        }
    }
    // Pitch is tested before family, so FIXED_PITCH with FF_ROMAN comes out mono.
    if ((logfont.lfPitchAndFamily & 0x03) == FIXED_PITCH ||
        (logfont.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return FaceKind::Mono;
    if ((logfont.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return FaceKind::Serif;
    return FaceKind::Sans;
}

bool NarrowStandIn(const LOGFONT& logfont) {
    return FaceKindOf(logfont) == FaceKind::Sans && lstrcmpi(logfont.lfFaceName, "System") != 0;
}

// The result may point into logfont itself, so it must not outlive the caller's structure.
const char* ReportedFaceName(const LOGFONT& logfont) {
    if (logfont.lfFaceName[0] != '\0')
        return logfont.lfFaceName;
    switch (FaceKindOf(logfont)) {
    case FaceKind::Mono: return "Courier";
    case FaceKind::Serif: return "MS Serif";
    case FaceKind::Sans: return "MS Sans Serif";
    }
    return "MS Sans Serif";
}

} // namespace platform

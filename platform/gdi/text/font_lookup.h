// Which font file on the host serves a logical font: asked of fontconfig once per kind of face.
//
// The faces of Windows 3.1 are not shipped; DejaVu stands in for them: DejaVu Sans for the
// sans-serif faces ("MS Sans Serif", "Helv", "System" and anything unknown), DejaVu Sans Mono for
// fixed pitch ("Courier", "Terminal", "Fixedsys"), DejaVu Serif for the roman faces ("Tms Rmn", "MS
// Serif"). fontconfig's nearest match is taken when a DejaVu face is missing.
#pragma once

#include <string>

namespace platform {

enum class FaceKind { Sans, Serif, Mono };

struct FontFile {
    std::string path;
    int index = 0;     // the face within the file
    bool bold = false; // what the file itself is; what is asked for but missing is synthesised
    bool italic = false;
};

// The file for a kind of face in a weight and slant; false when fontconfig offers no file at
// all. Answers are remembered for the life of the process.
bool FindFontFile(FaceKind kind, bool bold, bool italic, FontFile* out);

} // namespace platform

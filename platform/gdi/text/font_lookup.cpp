// Font files through fontconfig.
#include "platform/gdi/text/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <tuple>

namespace platform {

namespace {

// Asks fontconfig for the file that best fits a kind of face, weight and slant, and remembers the
// answer. FindFontFile looks in its map first and calls Match only for a new combination; Match
// builds a pattern from the preferred and generic family names and reads the file's details from
// the result. The configuration behind it is loaded once, on first use.
const char* FamilyOf(FaceKind kind) {
    switch (kind) {
    case FaceKind::Sans: return "DejaVu Sans";
    case FaceKind::Serif: return "DejaVu Serif";
    case FaceKind::Mono: return "DejaVu Sans Mono";
    }
    return "DejaVu Sans";
}

// Generic names, so that a host without DejaVu still gets a face of the right kind.
const char* GenericOf(FaceKind kind) {
    switch (kind) {
    case FaceKind::Sans: return "sans-serif";
    case FaceKind::Serif: return "serif";
    case FaceKind::Mono: return "monospace";
    }
    return "sans-serif";
}

// fontconfig's own caches go with FcFini at exit, so leak checkers see only what is ours.
FcConfig* Config() {
    // A failed load is remembered too: config stays null and each later Match returns false. The
    // exit handler can call Config() again because the static is set by then, and it destroys the
    // configuration before FcFini.
    static FcConfig* config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        if (c != nullptr)
            std::atexit([] {
                FcConfigDestroy(Config());
                FcFini();
            });
        return c;
    }();
    return config;
}

bool Match(FaceKind kind, bool bold, bool italic, FontFile* out) {
    FcConfig* config = Config();
    if (config == nullptr)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    // Order matters: fontconfig prefers the family added first, so the generic name is only a
    // fallback.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyOf(kind)));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericOf(kind)));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The normal width, not a condensed cut that happens to share the family name.
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    // These defaults stand when the match lacks a property, so a file without a stated weight
    // counts as regular.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // The string belongs to match, so it is copied into path before the pattern is destroyed
        // below.
        out->path = reinterpret_cast<const char*>(file);
        out->index = index;
        // Describes the file found, not the request: if bold was asked for and only a regular face
        // exists, this is false and RealizeFont marks the font as emboldened.
        out->bold = weight >= FC_WEIGHT_DEMIBOLD;
        out->italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

bool FindFontFile(FaceKind kind, bool bold, bool italic, FontFile* out) {
    using Key = std::tuple<FaceKind, bool, bool>;
    struct Answer {
        bool found;
        FontFile file;
    };
    static std::map<Key, Answer> answers; // the process's: fontconfig's answer does not change
    Key key{kind, bold, italic};
    auto it = answers.find(key);
    if (it == answers.end()) {
        // Failures are stored as well, so a combination without a file is not searched again. On
        // failure *out is left untouched.
        Answer a{};
        a.found = Match(kind, bold, italic, &a.file);
        it = answers.emplace(key, a).first;
    }
    if (it->second.found)
        *out = it->second.file;
    return it->second.found;
}

} // namespace platform

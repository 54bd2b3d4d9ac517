// Logical fonts to sized FreeType faces.
//
// Sizes follow the platform: a negative lfHeight is the character height (the em) in pixels, a
// positive one the cell height (ascent plus descent), 0 the system font's cell of 16 pixels.
// The cell is the face's Windows ascent and descent scaled to the em, each rounded, and the
// average width the face's own average (OS/2 xAvgCharWidth) scaled to the horizontal size, as
// Windows reports them for outline faces. The stand-in for the small sans faces of Windows 3.1
// is set narrower than square (see NarrowStandIn), its lower case as wide as theirs, and its
// average width is that of its "x", as those bitmap faces gave it: so an 8-point bold dialog
// font (em 11 at 96 dpi) comes out 6 x 13 and the templates' texts fit where they fitted; the
// bold system font, square, comes out 8 x 16. lfWidth is not honoured: every face keeps its
// proportions.
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_lookup.h"
#include "platform/gdi/text/sized_font.h"
#include "platform/kernel/faults.h"

#include <ft2build.h>
#include FT_DRIVER_H
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace platform {

namespace {

constexpr int kDefaultCellHeight = 16;
// Beyond any text a dialog shows; keeps a silly request from rendering huge glyphs.
constexpr int kMaxEm = 200;

// The hinting engine is named rather than left to FREETYPE_PROPERTIES in the environment, so
// that text comes out the same whatever the user's settings.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            return (FT_Library) nullptr;
        FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(l, "truetype", "interpreter-version", &interpreter);
        return l;
    }();
    return library;
}

// One FT_Face per file, kept open; every size of it is an FT_Size of that face. The faces and
// the sized fonts below are the process's, shared by every platform: they only mirror font
// files, and loading them again for each platform would cost every test its start.
FT_Face FaceOfFile(const FontFile& file) {
    static std::map<std::pair<std::string, int>, FT_Face> faces;
    auto key = std::make_pair(file.path, file.index);
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (Library() == nullptr || FT_New_Face(Library(), file.path.c_str(), file.index, &face) != 0)
        face = nullptr;
    if (face != nullptr && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    faces.emplace(key, face);
    return face;
}

struct VerticalUnits {
    int ascent;
    int descent;
};

VerticalUnits UnitsOf(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

int Scale(int units, int em, int unitsPerEm) {
    return (int)std::lround((double)units * em / unitsPerEm);
}

int EmFor(int16_t lfHeight, FT_Face face) {
    VerticalUnits v = UnitsOf(face);
    int cell = lfHeight == 0 ? kDefaultCellHeight : lfHeight;
    int em = lfHeight < 0 ? -lfHeight
                          : (int)std::lround((double)cell * face->units_per_EM /
                                             std::max(v.ascent + v.descent, 1));
    return std::clamp(em, 1, kMaxEm);
}

int HintedAdvance(FT_Face face, uint32_t codePoint) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        return 0;
    return (int)((face->glyph->advance.x + 32) >> 6);
}

struct SizeRequest {
    FaceKind kind;
    int em;  // vertical pixels per em
    int emX; // horizontal pixels per em
    bool bold;
    bool italic;
    bool oem;
    auto operator<=>(const SizeRequest&) const = default;
};

bool FillMetrics(SizedFont& font, FT_Face face, int emX, bool narrow) {
    VerticalUnits v = UnitsOf(face);
    int upem = face->units_per_EM;
    font.ascent = Scale(v.ascent, font.em, upem);
    font.descent = Scale(v.descent, font.em, upem);
    font.fixedPitch = FT_IS_FIXED_WIDTH(face);
    int bolder = font.emboldened ? 1 : 0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (font.fixedPitch)
        font.aveCharWidth = HintedAdvance(face, '0') + bolder;
    else if (narrow)
        font.aveCharWidth = HintedAdvance(face, 'x') + bolder;
    else if (os2 != nullptr && os2->xAvgCharWidth > 0)
        font.aveCharWidth = Scale(os2->xAvgCharWidth, emX, upem) + bolder;
    else
        font.aveCharWidth = HintedAdvance(face, 'x') + bolder;
    font.maxCharWidth = (int)((face->size->metrics.max_advance + 32) >> 6) + bolder;
    if (font.fixedPitch)
        font.maxCharWidth = font.aveCharWidth;
    return font.ascent + font.descent > 0;
}

std::unique_ptr<SizedFont> MakeSizedFont(FT_Face face, const FontFile& file,
                                         const SizeRequest& request) {
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0)
        return nullptr;
    FT_Activate_Size(size);
    if (FT_Set_Pixel_Sizes(face, (FT_UInt)request.emX, (FT_UInt)request.em) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    auto font = std::make_unique<SizedFont>();
    font->kind = request.kind;
    font->em = request.em;
    font->emboldened = request.bold && !file.bold;
    font->slanted = request.italic && !file.italic;
    font->oem = request.oem;
    font->face = face;
    font->size = size;
    // Only a narrow stand-in is set narrower than square.
    if (!FillMetrics(*font, face, request.emX, request.emX != request.em)) {
        FT_Done_Size(size);
        return nullptr;
    }
    return font;
}

} // namespace

SizedFont* RealizeFont(const LOGFONT& logfont) {
    if (ShouldFail("CreateFont"))
        return nullptr;
    SizeRequest request{};
    request.kind = FaceKindOf(logfont);
    request.bold = logfont.lfWeight >= FW_BOLD;
    request.italic = logfont.lfItalic != 0;
    request.oem = logfont.lfCharSet == OEM_CHARSET;
    FontFile file;
    if (!FindFontFile(request.kind, request.bold, request.italic, &file))
        return nullptr;
    FT_Face face = FaceOfFile(file);
    if (face == nullptr)
        return nullptr;
    request.em = EmFor(logfont.lfHeight, face);
    request.emX = NarrowStandIn(logfont) ? std::max((request.em * 9 + 5) / 11, 1) : request.em;

    using Key = std::tuple<std::string, int, SizeRequest>;
    static std::map<Key, std::unique_ptr<SizedFont>> fonts;
    Key key{file.path, file.index, request};
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second.get();
    std::unique_ptr<SizedFont> font = MakeSizedFont(face, file, request);
    if (font == nullptr)
        return nullptr;
    return fonts.emplace(key, std::move(font)).first->second.get();
}

} // namespace platform

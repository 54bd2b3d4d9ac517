// CreateFont, CreateFontIndirect and the stock fonts.
//
// The stock fonts stand in for the screen fonts of Windows 3.1 at VGA size: the system font bold
// with an 8 x 16 cell, "MS Sans Serif" at 8 points for ANSI_VAR_FONT, and the fixed-pitch ones with
// an 8 x 15 cell (7 x 13 for ANSI_FIXED_FONT).
#include "platform/gdi/text/font_objects.h"

#include "platform/kernel/faults.h"

#include <cstring>

namespace platform {

namespace {

// Describes the stock fonts and turns font requests into objects in the handle table. Each object
// keeps its logical font next to a pointer to the sized face RealizeFont found for it.
// CreateFontIndirect fills that pointer at once, while Realized fills it on first use for objects
// that lack it. Text calls reach a face through FontOfDC or SystemFontFace, both of which go
// through Realized.
LOGFONT MakeLogfont(int16_t height, int16_t weight, BYTE charSet, BYTE pitchAndFamily,
                    const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace

// Positive heights ask for a cell height, not an em. An unlisted index gets the system font.
LOGFONT StockFontLogfont(int16_t index) {
    switch (index) {
    case ANSI_VAR_FONT:
        return MakeLogfont(13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case ANSI_FIXED_FONT:
        return MakeLogfont(13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case OEM_FIXED_FONT:
        return MakeLogfont(15, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case SYSTEM_FIXED_FONT:
        return MakeLogfont(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    default: return MakeLogfont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    }
}

// A font handle that no longer resolves falls back to the stock system font.
FontObject* FontObjectOfDC(const DeviceContextObject& dc) {
    FontObject* font = Lookup<FontObject>(dc.font);
    if (font == nullptr)
        font = Lookup<FontObject>(Table().stock[SYSTEM_FONT]);
    return font;
}

namespace {

// A failed attempt leaves the pointer null, so the next call tries again.
SizedFont* Realized(FontObject* font) {
    if (font == nullptr)
        return nullptr;
    if (font->realized == nullptr)
        font->realized = RealizeFont(font->logfont);
    return font->realized;
}

} // namespace

SizedFont* FontOfDC(const DeviceContextObject& dc) {
    return Realized(FontObjectOfDC(dc));
}

SizedFont* SystemFontFace() {
    // No device context is involved here, so the stock table has to be filled before it is read.
    EnsureStockObjects();
    return Realized(Lookup<FontObject>(Table().stock[SYSTEM_FONT]));
}

} // namespace platform

using namespace platform;

HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf) {
    if (lplf == nullptr)
        return 0;
    auto font = std::make_unique<FontObject>();
    font->logfont = *lplf;
    // The caller's name may fill the whole array; the lookups by name need a terminator.
    font->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
    // Realising before the object is added means a failure returns 0 with no handle used up; the
    // unique_ptr frees the object.
    font->realized = RealizeFont(font->logfont);
    if (font->realized == nullptr)
        return 0;
    EnsureStockObjects();
    return AddObject(std::move(font));
}

HFONT WINAPI CreateFont(int16_t nHeight, int16_t nWidth, int16_t nEscapement, int16_t nOrientation,
                        int16_t fnWeight, BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut,
                        BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                        BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = fnWeight;
    lf.lfItalic = fbItalic;
    lf.lfUnderline = fbUnderline;
    lf.lfStrikeOut = fbStrikeOut;
    lf.lfCharSet = fbCharSet;
    lf.lfOutPrecision = fbOutputPrecision;
    lf.lfClipPrecision = fbClipPrecision;
    lf.lfQuality = fbQuality;
    lf.lfPitchAndFamily = fbPitchAndFamily;
    // A null face leaves the name empty, so the pitch and family bits choose the face. The zeroed
    // structure supplies the terminator when a long name is cut.
    if (lpszFace != nullptr)
        std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// GetTextMetrics, GetTextExtent and GetTextFace.
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/font_objects.h"
#include "win16/gdi.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

// TEXTMETRIC's pitch bit is the other way round from LOGFONT's: set means variable pitch.
constexpr BYTE kVariablePitchBit = 0x01;
constexpr BYTE kTrueTypeBit = 0x04;

BYTE FamilyBits(FaceKind kind) {
    switch (kind) {
    case FaceKind::Mono: return FF_MODERN;
    case FaceKind::Serif: return FF_ROMAN;
    case FaceKind::Sans: return FF_SWISS;
    }
    // Reached only by a value outside the enumerators, which is reported as the sans family.
    return FF_SWISS;
}

} // namespace

// Sizes come from the realised font, but weight, slant and lines come from the logical font, so a
// program sees the style it asked for even where the glyphs synthesise it.
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr || lptm == nullptr)
        return FALSE;
    SizedFont* font = FontOfDC(*dc);
    if (font == nullptr)
        return FALSE;
    const LOGFONT& lf = FontObjectOfDC(*dc)->logfont;
    // Built in a local and copied out at the end, so a failed call leaves the caller's structure
    // untouched.
    TEXTMETRIC tm{};
    tm.tmHeight = (int16_t)font->Height();
    tm.tmAscent = (int16_t)font->ascent;
    tm.tmDescent = (int16_t)font->descent;
    // The part of the cell beyond the em: a height of 19 with an em of 16 gives 3. A cell smaller
    // than its em reports 0, not a negative value.
    tm.tmInternalLeading = (int16_t)std::max(font->Height() - font->em, 0);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = (int16_t)font->aveCharWidth;
    tm.tmMaxCharWidth = (int16_t)font->maxCharWidth;
    // Only two weights are reported: 600 comes back as FW_NORMAL, 700 and above as FW_BOLD.
    tm.tmWeight = lf.lfWeight >= FW_BOLD ? FW_BOLD : FW_NORMAL;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x1F;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily =
        (BYTE)(FamilyBits(font->kind) | kTrueTypeBit | (font->fixedPitch ? 0 : kVariablePitchBit));
    tm.tmCharSet = font->oem ? OEM_CHARSET : ANSI_CHARSET;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    *lptm = tm;
    return TRUE;
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int16_t cbString) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    // A null string is accepted with a count of zero; the result is then width 0 with the font's
    // height.
    if (dc == nullptr || cbString < 0 || (lpszString == nullptr && cbString > 0))
        return 0;
    SizedFont* font = FontOfDC(*dc);
    if (font == nullptr)
        return 0;
    int width = TextWidth(*font, reinterpret_cast<const uint8_t*>(lpszString), cbString);
    // Width goes in the low word and height in the high one: 100 by 16 gives 0x00100064. The clamp
    // keeps a wide run from turning negative when the low word is read as a signed int16_t.
    return (DWORD)MAKELONG(std::min(width, 0x7FFF), font->Height());
}

// Copies at most cbBuffer - 1 bytes and the terminating zero; returns the bytes copied, the
// zero left out.
int16_t WINAPI GetTextFace(HDC hdc, int16_t cbBuffer, LPSTR lpszFace) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    // Refusing a size of zero or less also keeps the cbBuffer - 1 below from wrapping to a huge
    // size_t.
    if (dc == nullptr || lpszFace == nullptr || cbBuffer <= 0)
        return 0;
    FontObject* font = FontObjectOfDC(*dc);
    if (font == nullptr)
        return 0;
    const char* name = ReportedFaceName(font->logfont);
    // One byte is kept for the zero: a buffer of 4 takes three letters, and a buffer of 1 only the
    // zero.
    size_t n = std::min(std::strlen(name), (size_t)cbBuffer - 1);
    std::memcpy(lpszFace, name, n);
    lpszFace[n] = '\0';
    return (int16_t)n;
}

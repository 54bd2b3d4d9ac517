/*
 * Evaluates raster operations over rows of pixels and converts rows between colour and monochrome.
 * RopRow runs a dedicated loop for the common codes and hands each pixel of the others to Rop3,
 * which evaluates the truth table term by term. Nothing is kept between calls: the caller supplies
 * the rows, their length and the colours.
 */
#include "platform/gdi/raster_ops.h"

#include <algorithm>
#include <cstring>

namespace platform {

// ORs one term for each set bit of t; bits 4, 2 and 1 of i choose p, s and d or their complements.
// For 0x88, i = 3 and i = 7 give (~p & s & d) | (p & s & d), which is s & d.
uint32_t Rop3(uint8_t t, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((t >> i) & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kWhitePixel;
}

void RopRow(uint8_t t, uint32_t* dst, const uint32_t* src, uint32_t pattern, int n) {
    switch (t) {
    case 0x00: std::fill_n(dst, n, 0u); return;                     // BLACKNESS
    case 0xFF: std::fill_n(dst, n, kWhitePixel); return;            // WHITENESS
    case 0xF0: std::fill_n(dst, n, pattern & kWhitePixel); return;  // PATCOPY
    case 0x0F: std::fill_n(dst, n, ~pattern & kWhitePixel); return; // NOT PATCOPY
    case 0xAA: return;                                              // D: nothing changes
    case 0xCC:                                                      // SRCCOPY
        if (dst != src)
            std::memmove(dst, src, sizeof(uint32_t) * n);
        return;
    case 0x55: // DSTINVERT
        for (int i = 0; i < n; ++i)
            dst[i] ^= kWhitePixel;
        return;
    case 0x5A: // PATINVERT
        for (int i = 0; i < n; ++i)
            dst[i] ^= pattern & kWhitePixel;
        return;
    case 0x33: // NOTSRCCOPY
        for (int i = 0; i < n; ++i)
            dst[i] = ~src[i] & kWhitePixel;
        return;
    case 0x66: // SRCINVERT
        for (int i = 0; i < n; ++i)
            dst[i] ^= src[i];
        return;
    case 0x88: // SRCAND
        for (int i = 0; i < n; ++i)
            dst[i] &= src[i];
        return;
    case 0xEE: // SRCPAINT
        for (int i = 0; i < n; ++i)
            dst[i] |= src[i];
        return;
    default: break;
    }
    // A table that ignores the source gives the same result for either source bit, so 0 will do:
    // 0xA5 yields ~(p ^ d) whatever s is.
    if (src == nullptr) {
        for (int i = 0; i < n; ++i)
            dst[i] = Rop3(t, pattern, 0, dst[i]);
        return;
    }
    for (int i = 0; i < n; ++i)
        dst[i] = Rop3(t, pattern, src[i], dst[i]);
}

// srcBackground must have a clear top byte, since only the source pixel is masked before the
// comparison.
void ColorRowToMono(const uint32_t* src, uint32_t* out, int n, uint32_t srcBackground) {
    for (int i = 0; i < n; ++i)
        out[i] = (src[i] & kWhitePixel) == srcBackground ? kWhitePixel : 0;
}

void MonoRowToColor(const uint32_t* src, uint32_t* out, int n, uint32_t text, uint32_t background) {
    for (int i = 0; i < n; ++i)
        out[i] = src[i] ? background : text;
}

} // namespace platform

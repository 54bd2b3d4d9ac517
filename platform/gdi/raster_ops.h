// Ternary raster operations on rows of 0x00RRGGBB pixels, and the colour rules between colour
// and monochrome surfaces.
//
// A raster-operation code carries its truth table in bits 16..23: bit (p*4 + s*2 + d) gives the
// result for pattern bit p, source bit s and destination bit d. The table is applied to every
// bit of the pixel, so every code works; the common ones have their own loops.
#pragma once

#include "win16/types.h"

#include <cstdint>

namespace platform {

constexpr uint32_t kWhitePixel = 0x00FFFFFF;

inline uint8_t RopIndex(DWORD rop) {
    return (uint8_t)((rop >> 16) & 0xFF);
}

// Whether the result depends on the source, the pattern or the destination.
inline bool RopUsesSource(uint8_t t) {
    return ((t >> 2) ^ t) & 0x33;
}
inline bool RopUsesPattern(uint8_t t) {
    return ((t >> 4) ^ t) & 0x0F;
}
inline bool RopUsesDest(uint8_t t) {
    return ((t >> 1) ^ t) & 0x55;
}

uint32_t Rop3(uint8_t t, uint32_t p, uint32_t s, uint32_t d);

// dst[i] = rop(pattern, src[i], dst[i]) for n pixels; src may be null when the code does not use
// it. dst and src must not overlap unless they are the same row.
void RopRow(uint8_t t, uint32_t* dst, const uint32_t* src, uint32_t pattern, int n);

// The nearest of black and white: white when the colour is at least half bright.
inline uint32_t NearestMono(uint32_t rgb) {
    unsigned sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    return sum >= 383 ? kWhitePixel : 0;
}

// Colour to monochrome: pixels of the source's background colour become white, all others
// black. Monochrome to colour: black becomes the destination's text colour, white its
// background colour. n pixels, src and out must not overlap.
void ColorRowToMono(const uint32_t* src, uint32_t* out, int n, uint32_t srcBackground);
void MonoRowToColor(const uint32_t* src, uint32_t* out, int n, uint32_t text, uint32_t background);

} // namespace platform

// 16-bit arithmetic and comparisons for the sand engine.
//
// C++ widens SHORT and WORD to int before adding or comparing, which would hide the wrap at 16
// bits and turn an unsigned comparison into a signed one. Every sum and every comparison of
// the engine goes through these helpers, so the 16-bit result is the one that counts.
#pragma once

#include <win16.h>

inline WORD AsUnsigned(SHORT v) {
    return static_cast<WORD>(v);
}
inline SHORT AsSigned(WORD v) {
    return static_cast<SHORT>(v);
}

// a + b, wrapping at 16 bits.
inline SHORT AddShort(SHORT a, SHORT b) {
    return AsSigned(static_cast<WORD>(AsUnsigned(a) + AsUnsigned(b)));
}
inline WORD AddWord(WORD a, WORD b) {
    return static_cast<WORD>(a + b);
}
inline WORD MulWord(WORD a, WORD b) {
    return static_cast<WORD>(static_cast<DWORD>(a) * b);
}

// Signed comparison: -1 is below 0.
inline bool BelowSigned(SHORT a, SHORT b) {
    return a < b;
}

// Unsigned comparisons: a negative value compares as a large one (-1 as 65535).
inline bool BelowUnsigned(WORD a, WORD b) {
    return a < b;
}
inline bool AboveUnsigned(WORD a, WORD b) {
    return a > b;
}

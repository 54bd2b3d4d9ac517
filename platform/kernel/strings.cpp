// Lengths, copies and comparisons of zero-terminated ANSI texts.
#include <win16/strings.h>

#include <cstring>

namespace {

int16_t Sign(int v) {
    return static_cast<int16_t>(v < 0 ? -1 : (v > 0 ? 1 : 0));
}

// A null operand counts as an empty text, so lstrcmp of null and "" is 0 and copying null writes
// just the terminator.
LPCSTR OrEmpty(LPCSTR s) {
    return s ? s : "";
}

} // namespace

int16_t WINAPI lstrlen(LPCSTR lpszString) {
    // A text longer than 32767 bytes has no 16-bit length; it reports the largest one.
    size_t n = lpszString ? std::strlen(lpszString) : 0;
    return static_cast<int16_t>(n > 0x7FFF ? 0x7FFF : n);
}

LPSTR WINAPI lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
    LPCSTR src = OrEmpty(lpszString2);
    std::memmove(lpszString1, src, std::strlen(src) + 1);
    return lpszString1;
}

LPSTR WINAPI lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
    LPCSTR src = OrEmpty(lpszString2);
    // Both lengths are taken before a byte moves and memmove allows overlap, so lstrcat(s, s)
    // doubles the text.
    std::memmove(lpszString1 + std::strlen(lpszString1), src, std::strlen(src) + 1);
    return lpszString1;
}

int16_t WINAPI lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    const BYTE* a = reinterpret_cast<const BYTE*>(OrEmpty(lpszString1));
    const BYTE* b = reinterpret_cast<const BYTE*>(OrEmpty(lpszString2));
    // Testing only a for zero is enough: while the bytes match, b has not ended either.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    // Bytes are compared unsigned, so 0x80 and up sort after ASCII, and a prefix sorts before the
    // longer text.
    return Sign(static_cast<int>(*a) - static_cast<int>(*b));
}

int16_t WINAPI lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    const BYTE* a = reinterpret_cast<const BYTE*>(OrEmpty(lpszString1));
    const BYTE* b = reinterpret_cast<const BYTE*>(OrEmpty(lpszString2));
    // Folding to upper case also sets the order: "_" (0x5F) sorts after "a", which counts as 0x41.
    while (*a != 0 && AnsiUpperChar(*a) == AnsiUpperChar(*b)) {
        ++a;
        ++b;
    }
    return Sign(static_cast<int>(AnsiUpperChar(*a)) - static_cast<int>(AnsiUpperChar(*b)));
}

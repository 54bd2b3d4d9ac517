// The one letter-case table of the ANSI set (Windows-1252). AnsiUpper, AnsiLower, lstrcmpi and
// the profile functions all go through it, so they agree on which bytes are letters.
#include <win16/strings.h>

#include <array>

namespace {

struct CaseTables {
    std::array<BYTE, 256> upper{};
    std::array<BYTE, 256> lower{};
};

constexpr CaseTables MakeCaseTables() {
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<BYTE>(c);
        t.lower[c] = static_cast<BYTE>(c);
    }
    auto pair = [&t](int lowerCase, int upperCase) {
        t.upper[lowerCase] = static_cast<BYTE>(upperCase);
        t.lower[upperCase] = static_cast<BYTE>(lowerCase);
    };
    for (int c = 'a'; c <= 'z'; ++c)
        pair(c, c - 0x20);
    for (int c = 0xE0; c <= 0xFE; ++c) {
        if (c != 0xF7) // the division sign is no letter (nor 0xD7, the multiplication sign)
            pair(c, c - 0x20);
    }
    pair(0x9A, 0x8A); // s with caron
    pair(0x9C, 0x8C); // ligature oe
    pair(0x9E, 0x8E); // z with caron
    pair(0xFF, 0x9F); // y with diaeresis
    return t;
}

constexpr CaseTables kCase = MakeCaseTables();

// A text pointer whose value fits in 16 bits is a single character in disguise.
bool IsCharacterArgument(LPSTR p) {
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

LPSTR ConvertInPlace(LPSTR text, const std::array<BYTE, 256>& table) {
    if (IsCharacterArgument(text)) {
        BYTE c = static_cast<BYTE>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(table[c]));
    }
    for (char* p = text; *p != '\0'; ++p)
        *p = static_cast<char>(table[static_cast<BYTE>(*p)]);
    return text;
}

} // namespace

BYTE AnsiUpperChar(BYTE c) {
    return kCase.upper[c];
}
BYTE AnsiLowerChar(BYTE c) {
    return kCase.lower[c];
}

LPSTR WINAPI AnsiUpper(LPSTR lpsz) {
    return ConvertInPlace(lpsz, kCase.upper);
}
LPSTR WINAPI AnsiLower(LPSTR lpsz) {
    return ConvertInPlace(lpsz, kCase.lower);
}

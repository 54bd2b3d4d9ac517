// Small text helpers for the host side of the platform: names compared without regard to case,
// upper-cased names and plain decimal numbers. ASCII only, whatever the host's locale.
//
// Inline on purpose: the resource compiler and the display backends use them without linking
// the kernel library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

// Window class names, registered message names, key names: equal but for the case of letters.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

inline std::string UpperCase(std::string text) {
    for (char& c : text)
        c = AsciiUpper(c);
    return text;
}

// A decimal number of digits only (no sign, no blanks), at most `limit`. Ten digits at the most,
// so that the sum cannot overflow before the limit is checked.
inline bool ParseDecimal(std::string_view text, uint64_t limit, uint64_t* value) {
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (uint64_t)(c - '0');
    }
    if (v > limit)
        return false;
    *value = v;
    return true;
}

} // namespace platform

/*
 * Checks two text helpers against tables and literals: a strict decimal parser that reports
 * success separately from the value, and ASCII-only case handling. The parser accepts nothing but
 * digits, at most ten of them, and a value equal to the limit still passes. Bytes above 0x7F are
 * neither digits nor letters to these helpers.
 */
#include "platform/host_text.h"

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
    const char* text;
    uint64_t limit;
    bool ok;
    uint64_t value;
};

TEST(HostText, DecimalNumbersAreDigitsOnlyUpToTheLimit) {
    const DecimalCase cases[] = {
        {"0", 10, true, 0},
        {"8192", 8192, true, 8192},
        {"8193", 8192, false, 0},
        {"4294967295", 0xFFFFFFFFu, true, 4294967295u},
        {"4294967296", 0xFFFFFFFFu, false, 0},
        {"9999999999", ~0ull, true, 9999999999ull},
        {"00000000001", ~0ull, false, 0}, // eleven digits, even with leading zeros
        {"", 10, false, 0},
        {"-1", 10, false, 0},
        {"+1", 10, false, 0},
        {" 1", 10, false, 0},
        {"1x", 10, false, 0},
        {"\xd9\xa3", 10, false, 0}, // a digit of another script
    };
    for (const DecimalCase& c : cases) {
        // A start value that no case expects, so a write by a refused parse is noticed.
        uint64_t value = 77;
        EXPECT_EQ(platform::ParseDecimal(c.text, c.limit, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 77u)
            << "a refused number leaves the value alone: \"" << c.text << '"';
    }
}

TEST(HostText, CaseIsIgnoredForAsciiLettersOnly) {
    EXPECT_TRUE(platform::EqualNoCase("OrvSaverClass", "ORVSAVERCLASS"));
    EXPECT_TRUE(platform::EqualNoCase("", ""));
    EXPECT_FALSE(platform::EqualNoCase("alt", "alt "));
    // These two differ only by 0x20, as A and a do, so folding by that bit alone would call them
    // equal.
    EXPECT_FALSE(platform::EqualNoCase("[", "{"));       // the same letter bit, but not letters
    EXPECT_FALSE(platform::EqualNoCase("\xe9", "\xc9")); // accented letters are not folded
    EXPECT_EQ(platform::UpperCase("penwin.dll_2@"), "PENWIN.DLL_2@");
    EXPECT_EQ(platform::UpperCase("\xe9t\xe9"), "\xe9T\xe9");
}

} // namespace

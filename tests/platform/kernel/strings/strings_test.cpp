/*
 * Pins down the string functions that win16.h declares: length, copy, append, comparison, case
 * conversion and wsprintf. Much of it concerns 16-bit results and bytes above 0x7F, where signed
 * chars or wider integers would give other answers. Case conversion and caseless comparison are
 * checked against each other over the whole byte range, so a change to one case mapping has to be
 * made in both.
 */
#include <win16.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Strings, LengthCopyAndAppend) {
    char buffer[16] = "abc";
    EXPECT_EQ(lstrlen(buffer), 3);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcat(buffer, "de"), buffer);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(lstrcpy(buffer, "xy"), buffer);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_STREQ(lstrcpy(buffer, nullptr), "");
    // The length is a signed 16-bit value. 40000 would wrap to -25536, so it stops at 32767
    // instead.
    std::string big(40000, 'a');
    EXPECT_EQ(lstrlen(big.c_str()), 0x7FFF);
}

// The expected values are compared for equality, so the functions must return exactly -1, 0 or 1
// and not just the right sign.
struct CompareCase {
    const char* a;
    const char* b;
    int16_t exact;
    int16_t caseless;
};

const CompareCase kCompare[] = {
    {"", "", 0, 0},
    {"abc", "abc", 0, 0},
    {"abc", "ABC", 1, 0},
    {"abc", "abd", -1, -1},
    {"ab", "abc", -1, -1},
    {"abc", "ab", 1, 1},
    {"\xE9t\xE9", "\xC9T\xC9", 1, 0}, // e-acute pairs with E-acute
    {"\xFF", "\x9F", 1, 0},           // y-diaeresis pairs with its capital
    {"\xF7", "\xD7", 1, 1},           // division and multiplication signs are no letters
    {"\xDF", "SS", 1, 1},             // sharp s has no capital
    {"\x80", "a", 1, 1},              // bytes compare as unsigned
    {nullptr, "", 0, 0},
};

TEST(Strings, CompareExactlyAndWithoutCase) {
    for (const CompareCase& c : kCompare) {
        EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << (c.a ? c.a : "(null)") << " / " << c.b;
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.caseless) << (c.a ? c.a : "(null)") << " / " << c.b;
        // Swapping the operands must flip the sign. The cast is needed because negating an int16_t
        // yields an int.
        EXPECT_EQ(lstrcmpi(c.b, c.a), static_cast<int16_t>(-c.caseless));
    }
}

TEST(Strings, UpperAndLowerAgreeWithTheCaselessComparison) {
    // Over every byte: the upper case of a byte compares equal to it without case, and lstrcmpi
    // calls two bytes equal exactly when their upper cases are the same byte.
    for (int x = 1; x < 256; ++x) {
        char one[2] = {static_cast<char>(x), 0};
        char upper[2] = {static_cast<char>(x), 0};
        AnsiUpper(upper);
        EXPECT_EQ(lstrcmpi(one, upper), 0) << x;
        char lower[2] = {upper[0], 0};
        AnsiLower(lower);
        // Bytes that AnsiLower leaves alone have no pair to check. For the others, going down and
        // up again must return to the same capital.
        if (lower[0] != upper[0]) {
            EXPECT_EQ(static_cast<BYTE>(AnsiUpperChar(static_cast<BYTE>(lower[0]))),
                      static_cast<BYTE>(upper[0]))
                << x;
        }
        for (int y = 1; y < 256; ++y) {
            char other[2] = {static_cast<char>(y), 0};
            bool sameUpper =
                AnsiUpperChar(static_cast<BYTE>(x)) == AnsiUpperChar(static_cast<BYTE>(y));
            EXPECT_EQ(lstrcmpi(one, other) == 0, sameUpper) << x << " " << y;
        }
    }
    char text[] = "Grain \xE0\xE7\xFE\xFF\xF7 z";
    EXPECT_STREQ(AnsiUpper(text), "GRAIN \xC0\xC7\xDE\x9F\xF7 Z");
    // The conversion works in place, so this starts from the capitals made above. 0xFF became 0x9F
    // and has to come back, while the division sign 0xF7 never moves.
    EXPECT_STREQ(AnsiLower(text), "grain \xE0\xE7\xFE\xFF\xF7 z");
}

TEST(Strings, SingleCharacterInTheLowWord) {
    // The pointer argument holds a character code instead of an address, and the converted
    // character comes back the same way. Nothing may be read through it.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'q'}))),
              uintptr_t{'Q'});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{0xC9}))),
              uintptr_t{0xE9});
}

// Both strings are owned copies, because all the cases format into one buffer.
struct FormatCase {
    std::string expected;
    std::string actual;
};

TEST(Strings, FormatsTheProgramsConversions) {
    char b[64];
    // The returned count sets the length of the string, so a wrong count fails the case even when
    // the text in the buffer is right.
    auto f = [&b](int16_t n) { return std::string(b, static_cast<size_t>(n)); };
    const FormatCase cases[] = {
        {"Color1", f(wsprintf(b, "%s%d", "Color", 1))},
        {"-1", f(wsprintf(b, "%ld", static_cast<LONG>(-1)))},
        {"4294967295", f(wsprintf(b, "%lu", static_cast<DWORD>(0xFFFFFFFFu)))},
        {"-2147483648", f(wsprintf(b, "%ld", static_cast<LONG>(INT32_MIN)))},
        {"8454143", f(wsprintf(b, "%ld", static_cast<LONG>(0x80FFFF)))},
        // %d takes a 16-bit value: larger values wrap as on the platform.
        {"-25536", f(wsprintf(b, "%d", 40000))},
        {"40000", f(wsprintf(b, "%u", 40000))},
        {"-32768", f(wsprintf(b, "%d", -32768))},
        {"ffff", f(wsprintf(b, "%x", -1))},
        {"ABCDEF01", f(wsprintf(b, "%lX", static_cast<DWORD>(0xABCDEF01u)))},
        {"[  7][7  ][007][-07]", f(wsprintf(b, "[%3d][%-3d][%03d][%03d]", 7, 7, 7, -7))},
        {"[ab][  abc][abc  ]", f(wsprintf(b, "[%.2s][%5s][%-5s]", "abc", "abc", "abc"))},
        {"x%y(null)", f(wsprintf(b, "%c%%%c%s", 'x', 'y', static_cast<const char*>(nullptr)))},
        {"%q %", f(wsprintf(b, "%q %"))},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Strings, FormatStopsAtThePlatformsLimit) {
    std::string big(2000, 'z');
    std::string out(2000, '\0');
    // 1023 characters and the terminator fill 1024 bytes. The buffer is larger than that, so the
    // cut comes from wsprintf and not from the space available.
    EXPECT_EQ(wsprintf(out.data(), "%s", big.c_str()), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(out.find_first_not_of('z'), 1023u);
}

} // namespace

#include "password/encoding.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <string>

namespace {

std::string Encoded(std::string text) {
    EncodePassword(text.data());
    return text;
}

TEST(PasswordEncoding, StorableBytesAreExactlyTheListedRanges) {
    // Printable ASCII but '=', '[' and ']', the two typographic single quotes, and 0xA0 on.
    const struct {
        int first, last;
    } storable[] = {{0x21, 0x3C}, {0x3E, 0x5A}, {0x5C, 0x5C},
                    {0x5E, 0x7E}, {0x91, 0x92}, {0xA0, 0xFF}};
    std::bitset<256> expected;
    for (const auto& r : storable)
        for (int b = r.first; b <= r.last; ++b)
            expected.set(b);
    ASSERT_EQ(expected.count(), 189u);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(IsStorableByte(static_cast<BYTE>(b)) != 0, expected.test(b)) << b;
}

TEST(PasswordEncoding, MixIsTakenOnlyWhenStorable) {
    struct Case {
        BYTE before;
        WORD mix;
        BYTE after;
    };
    const Case cases[] = {
        {'A', 1, '@'},     // 0x41 ^ 0x01 = 0x40
        {'A', 0x61, 'A'},  // 0x20, a blank: refused
        {'A', 0x101, '@'}, // only the low 8 bits mix
        {'A', 0x7C, 'A'},  // 0x3D '=': refused
        {0x10, 0x31, '!'}, // an unstorable byte becomes storable
        {0x10, 0x01, 0x10}, {'Q', 0, 'Q'},
    };
    for (const Case& c : cases) {
        BYTE b = c.before;
        TryMixByte(b, c.mix);
        EXPECT_EQ(b, c.after) << int(c.before) << " ^ " << c.mix;
    }
}

TEST(PasswordEncoding, KnownEncodings) {
    // Worked by hand from the two passes with the pad byte "`".
    EXPECT_EQ(Encoded(""), "");
    EXPECT_EQ(Encoded("a"), "@");   // 'A' ^ 1 = '@'; '@' ^ '`' is a blank: refused
    EXPECT_EQ(Encoded(" "), "A");   // ' ' ^ 1 = '!'; '!' ^ '`' = 'A'
    EXPECT_EQ(Encoded("ab"), "A`"); // forward: '#', 'b'; backward: '`' (pad refused), 'A'
    EXPECT_EQ(Encoded("AB"), "A`");
}

TEST(PasswordEncoding, LongerTextsMixTheirIndexAndScrambledNeighbourInBothPasses) {
    // From a separate model of the two passes. Three or more bytes are needed before the
    // backward pass mixes in a non-zero index, so a pass that took the wrong index or an
    // unscrambled neighbour shows here.
    const struct {
        const char* typed;
        const char* encoded;
    } cases[] = {
        {"abc", "`A!"},
        {"PASSWORD", "IysX\",Ms"},
        {"orv grainfall 2", "O\\TK2$@onG/6P~S"},
        {"zzzzzzzzzzzzzzzzzzzz", ":8LwJpfI:3OtyC;%^d`:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encoded(c.typed), c.encoded) << c.typed;
}

TEST(PasswordEncoding, PropertiesOverManyTexts) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 20000; ++round) {
        const size_t length = random() % 41;
        std::string typed;
        for (size_t i = 0; i < length; ++i)
            typed += static_cast<char>(1 + random() % 255);
        std::string upper = typed;
        AnsiUpper(upper.data());

        const std::string once = Encoded(typed);
        ASSERT_EQ(once.size(), typed.size()) << round;
        EXPECT_EQ(Encoded(typed), once) << round;
        for (size_t i = 0; i < length; ++i) {
            BYTE in = static_cast<BYTE>(upper[i]);
            BYTE out = static_cast<BYTE>(once[i]);
            // Every byte the encoding wrote is storable; a storable byte stays storable.
            EXPECT_TRUE(out == in || IsStorableByte(out)) << round << " at " << i;
            if (IsStorableByte(in)) {
                EXPECT_TRUE(IsStorableByte(out)) << round << " at " << i;
            }
        }

        // The same text in other letter cases encodes the same.
        std::string mixed = typed;
        for (char& c : mixed) {
            if (random() % 2)
                c = static_cast<char>(AnsiLowerChar(static_cast<BYTE>(c)));
        }
        EXPECT_EQ(Encoded(mixed), once) << round;
        EXPECT_EQ(lstrcmpi(Encoded(mixed).c_str(), once.c_str()), 0);
    }
}

TEST(PasswordEncoding, BlanksNeverSurviveInDialogLengths) {
    std::mt19937 random(7);
    for (int length = 1; length <= 20; ++length) {
        for (int round = 0; round < 200; ++round) {
            std::string typed;
            for (int i = 0; i < length; ++i)
                typed += random() % 3 == 0 ? ' ' : static_cast<char>(0x21 + random() % 94);
            EXPECT_EQ(Encoded(typed).find(' '), std::string::npos) << typed;
        }
    }
}

TEST(PasswordEncoding, OneCharacterGetsOnePass) {
    // A single byte is mixed with the length 1 and then the pad, nothing else.
    for (int c = 1; c < 256; ++c) {
        char text[2] = {static_cast<char>(c), 0};
        AnsiUpper(text);
        BYTE expected = static_cast<BYTE>(text[0]);
        TryMixByte(expected, 1);
        TryMixByte(expected, PASSWORD_PAD_BYTE);
        ScramblePassword(text);
        EXPECT_EQ(static_cast<BYTE>(text[0]), expected) << c;
        EXPECT_EQ(text[1], '\0');
    }
}

} // namespace

/*
 * Checks what GetPrivateProfileString and GetPrivateProfileInt return for given profile contents.
 * Two tables drive parameterised tests: the body writes the case's text into control.ini with the
 * fixture's Put, asks for one key and compares the answer. The single tests after them cover the
 * buffer size, the trimming of the default, the listing of names and where a file name leads. The
 * fixture's SetUp makes a new Windows directory and forgets the cached document, so no case sees
 * the file of another.
 */
#include "tests/platform/kernel/profile/profile_fixture.h"

#include <win16.h>

namespace {

struct ReadCase {
    const char* name;
    std::string file; // contents of control.ini; "<absent>" for no file
    const char* section;
    const char* key;
    const char* expected; // what GetPrivateProfileString returns with the default "dflt"
};

// Blanks around a value go first and then one matching outer pair of quotes, so a quoted " a "
// keeps its inner blanks and ""x"" becomes "x". Sections of the same name are not merged: with b
// only in the second [S], asking for b gives the default.
const ReadCase kReadCases[] = {
    {"plain", "[S]\nk=v\n", "S", "k", "v"},
    {"absent file", "<absent>", "S", "k", "dflt"},
    {"absent section", "[T]\nk=v\n", "S", "k", "dflt"},
    {"absent key", "[S]\nother=v\n", "S", "k", "dflt"},
    {"empty value is not the default", "[S]\nk=\n", "S", "k", ""},
    {"blank value is empty", "[S]\nk=   \t\n", "S", "k", ""},
    {"section case", "[ScreenSaver.Orv]\nk=v\n", "SCREENSAVER.orv", "k", "v"},
    {"key case", "[S]\nColor1=v\n", "s", "COLOR1", "v"},
    {"letters of the upper half fold", "[\xC9t\xE9]\nk=v\n", "\xE9T\xC9", "k", "v"},
    {"blanks around names and value", "  [ S ]  \n\t k \t=  a b  \n", "S", "k", "a b"},
    {"blanks in the asked names", "[S]\nk=v\n", " S ", " k\t", "v"},
    {"first duplicate key wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"first duplicate section wins", "[S]\na=1\n[S]\na=2\nb=3\n", "S", "b", "dflt"},
    {"empty section name", "[]\nPassword=X\n[S]\nPassword=Y\n", "", "Password", "X"},
    {"empty section name with blanks", "[  ]\nk=v\n", "", "k", "v"},
    {"section without closing bracket", "[S\nk=v\n", "S", "k", "v"},
    {"text after the bracket ignored", "[S] ; comment\nk=v\n", "S", "k", "v"},
    {"keys before any section are not read", "k=v\n[S]\n", "S", "k", "dflt"},
    {"comment line is no key", "[S]\n;k=v\n", "S", "k", "dflt"},
    {"line without '=' is no key", "[S]\nk\n", "S", "k", "dflt"},
    {"value keeps later '='", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"CRLF endings", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
    {"CR endings", "[S]\rk=v\rj=w\r", "S", "j", "w"},
    {"no newline at the end", "[S]\nk=v", "S", "k", "v"},
    {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    {"NUL inside a value cuts it", Bytes("[S]\nk=ab\0cd\n"), "S", "k", "ab"},
    {"NUL lines around", Bytes("\0\0\n[S]\n\0=\0\nk=v\n"), "S", "k", "v"},
    {"binary garbage before", "\x01\x02\xFF\xFE[[]]]\n===\n[S]\nk=v\n", "S", "k", "v"},
    {"outer double quotes", "[S]\nk=\"255\"\n", "S", "k", "255"},
    {"outer single quotes", "[S]\nk='abc'\n", "S", "k", "abc"},
    {"empty quotes", "[S]\nk=\"\"\n", "S", "k", ""},
    {"only one pair goes", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
    {"blanks inside the quotes stay", "[S]\nk=  \" a \"  \n", "S", "k", " a "},
    {"quotes that do not match stay", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
    {"a lone quote stays", "[S]\nk='\n", "S", "k", "'"},
    {"inner quotes stay", "[S]\nk=a\"b\"\n", "S", "k", "a\"b\""},
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileReadCases : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadCases, ReadsTheExpectedText) {
    const ReadCase& c = GetParam();
    // For the absent case nothing is written, so the call meets a missing file and not an empty
    // one.
    if (c.file != "<absent>")
        Put(c.file);
    char buffer[64];
    int16_t n =
        GetPrivateProfileString(c.section, c.key, "dflt", buffer, sizeof buffer, "control.ini");
    // The returned length leaves out the terminating zero. The 64 bytes hold any expected text of
    // the table, so nothing is cut here.
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(n, static_cast<int16_t>(strlen(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileReadCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so two cases must not differ in
                             // punctuation alone. The cast matters because isalnum is undefined
                             // for negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// The fallback counts only when the key is absent or its value is empty, also after quotes and
// blanks are taken off; text without a leading number gives 0. Results are held to 16 bits: -1
// gives 65535, -99999 stops at -32768 and comes back as 32768, and 65536 stops at 65535.
struct IntCase {
    const char* value; // nullptr: key absent
    int16_t fallback;
    UINT expected;
};

// Blanks, signs, non-digits and values beyond 16 bits.
const IntCase kIntCases[] = {
    {nullptr, 12, 12},   {nullptr, -1, 65535}, {"", 5, 5},
    {"   ", 5, 5},       {"0", 5, 0},          {"25", 12, 25},
    {"  7  ", 0, 7},     {"+9", 0, 9},         {"-1", 0, 65535},
    {"-0", 3, 0},        {"-32768", 0, 32768}, {"-99999", 0, 32768},
    {"65535", 0, 65535}, {"65536", 0, 65535},  {"99999999999", 0, 65535},
    {"12abc", 0, 12},    {"abc", 7, 0},        {"0x10", 7, 0},
    {"- 5", 7, 0},       {"+-5", 7, 0},        {"1 2", 0, 1},
    {"007", 0, 7},       {"\"7\"", 0, 7},      {"'12'", 0, 12},
    {"\"\"", 5, 5},
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << (c.value ? c.value : "<absent>");
}

class ProfileIntCases : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntCases, ReadsTheLeadingNumberAsUnsigned16Bits) {
    const IntCase& c = GetParam();
    // A null value writes the section alone, so the key is really missing, which differs from the
    // empty value written as "n=".
    Put(c.value ? std::string("[S]\nn=") + c.value + "\n" : std::string("[S]\n"));
    EXPECT_EQ(GetPrivateProfileInt("S", "n", c.fallback, "control.ini"), c.expected)
        << "value \"" << (c.value ? c.value : "<absent>") << "\"";
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileIntCases, ::testing::ValuesIn(kIntCases));

TEST_F(ProfileTest, TheDefaultLosesItsTrailingBlanks) {
    Put("[S]\nk=v\n");
    char buffer[16];
    // Only the trailing blanks go: the leading one stays, so four characters are left of the
    // seven.
    EXPECT_EQ(
        GetPrivateProfileString("S", "none", " a b \t ", buffer, sizeof buffer, "control.ini"), 4);
    EXPECT_STREQ(buffer, " a b");
    EXPECT_EQ(GetPrivateProfileString("S", "none", "  ", buffer, sizeof buffer, "control.ini"), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetPrivateProfileString("Absent", "k", "x ", buffer, sizeof buffer, "none.ini"), 1);
    EXPECT_STREQ(buffer, "x");
}

TEST_F(ProfileTest, BufferSizeCountsTheTerminatingZero) {
    Put("[S]\nk=abcdef\n");
    char buffer[8];
    memset(buffer, 'X', sizeof buffer);
    // Size 4 leaves room for three characters and the zero, so the byte at index 4 must keep its
    // X. Size 1 leaves room for the zero alone, and size 0 forbids touching the buffer at all.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 4, "control.ini"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'X');
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 1, "control.ini"), 0);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'X';
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buffer, 0, "control.ini"), 0);
    EXPECT_EQ(buffer[0], 'X');
    // The default is cut the same way, and a null default is the empty text.
    EXPECT_EQ(GetPrivateProfileString("S", "none", "123456", buffer, 3, "control.ini"), 2);
    EXPECT_STREQ(buffer, "12");
    EXPECT_EQ(GetPrivateProfileString("S", "none", nullptr, buffer, 8, "control.ini"), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileTest, NullKeyListsTheKeysAndNullSectionTheSections) {
    Put("[A]\nx=1\ny=2\n[B]\nz=3\n");
    char buffer[32];
    int16_t n = GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, "control.ini");
    EXPECT_EQ(n, 4);
    // The count of 4 takes in the zero after each name but not the one that closes the list, hence
    // n + 1 bytes are compared.
    EXPECT_EQ(std::string(buffer, n + 1), std::string("x\0y\0\0", 5));
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "control.ini");
    EXPECT_EQ(std::string(buffer, n + 1), std::string("A\0B\0\0", 5));
    // A list that does not fit is cut and ends in two zeros.
    n = GetPrivateProfileString("A", nullptr, "", buffer, 3, "control.ini");
    // In three bytes "x" and the two closing zeros just fit, so y is dropped and the count is 1,
    // the size less two.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(std::string(buffer, 3), std::string("x\0\0", 3));
}

TEST_F(ProfileTest, PlainNameLivesInTheWindowsDirectoryAndAPathAsItStands) {
    Put("[S]\nk=inside\n");
    std::string other = dir_ + "/sub";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    Put("[S]\nk=elsewhere\n", "sub/other.ini");
    char buffer[32];
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "control.ini");
    EXPECT_STREQ(buffer, "inside");
    // The name holds a slash, so it is used as a path and is not looked up in the Windows
    // directory.
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, (other + "/other.ini").c_str());
    EXPECT_STREQ(buffer, "elsewhere");
}

} // namespace

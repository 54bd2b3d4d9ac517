/*
 * Checks that WritePrivateProfileString changes only the asked key or section, and that a write
 * which cannot finish leaves the old file as it was. The tests put a file in place, write through
 * the call and then compare the text, the mode or the folder's contents. Failures come from faults
 * armed by name, from permissions tried in an unprivileged child and from child processes that die
 * or write at the same time. The last part checks that the quoting added by a write is undone by a
 * read, first in memory on ProfileDocument and then through the file.
 */
#include "tests/platform/kernel/profile/profile_fixture.h"

#include "platform/kernel/profile_document.h"

#include <win16.h>

#include <sys/wait.h>

namespace {

struct WriteCase {
    const char* name;
    std::string before; // "<absent>" for no file
    const char* section;
    const char* key;   // nullptr: remove the section
    const char* value; // nullptr: remove the key
    std::string after;
};

// A replacement touches only the value itself, so the blanks around "old" and the line ending
// survive. A new key goes right after the section's last key, before any blank line or comment
// that follows, and added lines take the line ending the file already uses. After a last line
// without a newline, a new key leaves the file without one too, while a new section ends with one.
// A value in matching quotes is stored with a further pair, because reading takes one pair off.
const WriteCase kWriteCases[] = {
    {"new file", "<absent>", "S", "k", "v", "[S]\nk=v\n"},
    {"empty section name", "<absent>", "", "Password", "X", "[]\nPassword=X\n"},
    {"replace keeps the rest byte for byte",
     "; top\r\n\r\n[A]\r\nx = 1 ; not a comment\r\n\r\n[S]\r\n  k =  old  \r\n; c\r\n", "s", "K",
     "new", "; top\r\n\r\n[A]\r\nx = 1 ; not a comment\r\n\r\n[S]\r\n  k =  new  \r\n; c\r\n"},
    {"replace an empty value", "[S]\nk=\nz=1\n", "S", "k", "5", "[S]\nk=5\nz=1\n"},
    {"write the empty value", "[S]\nk=5\n", "S", "k", "", "[S]\nk=\n"},
    {"only the first duplicate changes", "[S]\nk=1\nk=2\n[S]\nk=3\n", "S", "k", "9",
     "[S]\nk=9\nk=2\n[S]\nk=3\n"},
    {"new key after the section's last key", "[S]\na=1\n\n; next\n[T]\nb=2\n", "S", "c", "3",
     "[S]\na=1\nc=3\n\n; next\n[T]\nb=2\n"},
    {"new key in a section without keys", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
    {"new key after a last line without newline", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2"},
    {"new section set apart by a blank line", "[A]\r\nx=1\r\n", "B", "y", "2",
     "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    {"new section after a blank line", "[A]\nx=1\n\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"new section after a last line without newline", "[A]\rx=1", "B", "y", "2",
     "[A]\rx=1\r\r[B]\ry=2\r"},
    {"byte-order mark stays", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
    {"garbage stays", Bytes("\x01\xFF\0junk\n[S]\nk=1\n"), "S", "k", "2",
     Bytes("\x01\xFF\0junk\n[S]\nk=2\n")},
    {"a value in matching quotes gets one more pair", "[S]\nk=1\n", "S", "k", "\"x\"",
     "[S]\nk=\"\"x\"\"\n"},
    {"single quotes too", "<absent>", "S", "k", "''", "[S]\nk=''''\n"},
    {"quotes that do not match are written as they are", "<absent>", "S", "k", "'x\"",
     "[S]\nk='x\"\n"},
    {"remove a key", "[S]\na=1\nk=2\nb=3\n", "S", "k", nullptr, "[S]\na=1\nb=3\n"},
    {"remove a section", "[A]\nx=1\n[S]\nk=2\n; c\n[B]\ny=3\n", "S", nullptr, nullptr,
     "[A]\nx=1\n[B]\ny=3\n"},
    {"remove what is not there", "[S]\na=1\n", "S", "k", nullptr, "[S]\na=1\n"},
    {"remove from no file makes none", "<absent>", "S", "k", nullptr, "<absent>"},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileWriteCases : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteCases, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    if (c.before != "<absent>")
        Put(c.before);
    // The call also succeeds when there is nothing to remove, and then it must neither change nor
    // create the file.
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"));
    EXPECT_EQ(Exists() ? Get() : std::string("<absent>"), c.after);
    EXPECT_EQ(OtherFiles(), "");
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileWriteCases, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // The names have to stay unique once every other character has become
                             // an underscore, or GoogleTest rejects the suite.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(ProfileTest, WriteCreatesTheWindowsDirectoryAndReadsBack) {
    std::string nested = dir_ + "/a/b/orvfal";
    // None of the three folder levels exists yet, so the write has to make them. They lie under
    // dir_, so TearDown removes them as well.
    platform::SetWindowsDirectory(nested);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "42", "control.ini"));
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 42);
    struct stat st;
    ASSERT_EQ(stat((nested + "/control.ini").c_str(), &st), 0);
    // A file made by the write is open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileTest, RewriteKeepsTheFileMode) {
    Put("[S]\nk=1\n");
    // 0640 differs from the 0600 that a newly made file gets, so the check fails if the
    // replacement does not take over the mode of the old file.
    ASSERT_EQ(chmod(Path().c_str(), 0640), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileTest, WriteThroughASymbolicLinkReplacesItsTarget) {
    Put("[S]\nk=1\n", "real.ini");
    ASSERT_EQ(symlink(Path("real.ini").c_str(), Path().c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", "control.ini"));
    EXPECT_EQ(Get("real.ini"), "[S]\nk=2\n");
    struct stat st;
    // lstat looks at the link itself where stat would follow it. Renaming a new file over
    // control.ini would turn the link into a plain file and leave real.ini with the old value.
    ASSERT_EQ(lstat(Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

struct RefusedCase {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

// Texts that would change other lines when read back are refused before anything is written.
const RefusedCase kRefused[] = {
    {"line break in value", "S", "k", "a\nb=evil"},
    {"carriage return in value", "S", "k", "a\r[T]"},
    {"line break in key", "S", "k\nx", "v"},
    {"equals in key", "S", "a=b", "v"},
    {"key like a section", "S", "[T]", "v"},
    {"key like a comment", "S", ";k", "v"},
    {"bracket in section", "S]x", "k", "v"},
    {"line break in section", "S\n[T", "k", "v"},
    {"no section", nullptr, "k", "v"},
};

// Written as it stands, the value "a\nb=evil" would read back as k=a and a second key b. The file
// is compared after each refusal, since a false result alone does not show that nothing was
// written.
TEST_F(ProfileTest, RefusesTextsThatWouldCorruptOtherLines) {
    Put("[S]\nk=1\n");
    for (const RefusedCase& c : kRefused) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "control.ini")) << c.name;
        EXPECT_EQ(Get(), "[S]\nk=1\n") << c.name;
    }
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", nullptr));
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string original = "[S]\nk=1\n; keep me\n";
    for (const char* point : {"ProfileTempWrite", "ProfileRename", "WritePrivateProfileString"}) {
        // The round before ended with k=3 in the file, so the original text has to be put back.
        Put(original);
        // The reset starts the call counts again, so 1 means the next call that reaches the point,
        // whatever earlier rounds did.
        platform::ResetFaults();
        platform::FailNthCall(point, 1);
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "2", "control.ini")) << point;
        EXPECT_EQ(Get(), original) << point;
        EXPECT_EQ(OtherFiles(), "") << point;
        // The next write goes through.
        EXPECT_TRUE(WritePrivateProfileString("S", "k", "3", "control.ini")) << point;
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 3) << point;
    }
}

TEST_F(ProfileTest, WriterThatDiesMidWriteLeavesTheOldFile) {
    // A writer that dies half-way through writing leaves the old file whole; the next writer
    // clears its temporary file away.
    const std::string original = "[S]\nv=" + std::string(1u << 20, 'a') + "\n; end\n";
    Put(original);
    // From the second round on, the child starts with the temporary file of a dead writer already
    // in the folder.
    for (int round = 0; round < 3; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The fault is armed after the fork, so it exists only in the child's memory and the
            // parent's own write below is not hit.
            platform::FailNthCall("ProfileWriterCrash", 1);
            WritePrivateProfileString("S", "v", std::string(1u << 20, 'b').c_str(), "control.ini");
            _exit(0); // not reached: the write ends the process
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // The status sets a death inside the write apart from a write that returned, which would
        // reach _exit(0).
        EXPECT_EQ(WEXITSTATUS(status), 86);
        EXPECT_EQ(Get(), original) << round;
        EXPECT_NE(OtherFiles(), "") << round; // the dead writer's temporary file
    }
    // A write of a different key is enough to clear the leftover file away.
    EXPECT_TRUE(WritePrivateProfileString("S", "w", "1", "control.ini"));
    EXPECT_EQ(OtherFiles(), "");
    EXPECT_EQ(GetPrivateProfileInt("S", "w", 0, "control.ini"), 1);
}

TEST_F(ProfileTest, FolderInPlaceOfTheFile) {
    ASSERT_EQ(mkdir(Path().c_str(), 0700), 0);
    char buffer[16];
    // The folder cannot be read as a profile, so the default comes back with its length of 4.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buffer, sizeof buffer, "control.ini"), 4);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, "control.ini"), 9);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(ProfileTest, PipeInPlaceOfTheFileDoesNotHang) {
    // Opening a pipe for reading normally blocks until a writer appears, and here none ever does.
    // A plain blocking open would therefore hang the test instead of failing it.
    ASSERT_EQ(mkfifo(Path().c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, "control.ini"), 9);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
}

TEST_F(ProfileTest, UnreadableFileGivesDefaultsAndIsNotReplaced) {
    Put("[S]\nk=1\n");
    GiveAwayFolder();
    // Mode 0200 allows writing but not reading. A writer that took the unreadable file for an
    // empty one would replace it and lose k, so the write has to fail.
    ASSERT_EQ(chmod(Path().c_str(), 0200), 0);
    EXPECT_TRUE(AsUnprivileged([] {
        return GetPrivateProfileInt("S", "k", 9, "control.ini") == 9 &&
               !WritePrivateProfileString("S", "j", "2", "control.ini");
    }));
    EXPECT_EQ(Get(), "[S]\nk=1\n");
}

TEST_F(ProfileTest, ReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
    Put("[S]\nk=1\n");
    GiveAwayFolder();
    // Mode 0500 lets the user list the folder and read its files but not create an entry, so no
    // temporary file can be made beside the profile. TearDown gives the permissions back before it
    // deletes the folder.
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    EXPECT_TRUE(AsUnprivileged([] {
        return !WritePrivateProfileString("S", "k", "2", "control.ini") &&
               GetPrivateProfileInt("S", "k", 0, "control.ini") == 1;
    }));
    EXPECT_EQ(Get(), "[S]\nk=1\n");
    EXPECT_EQ(OtherFiles(), "");
}

TEST_F(ProfileTest, NoWritableWindowsDirectory) {
    // A file where the Windows directory should be: nothing can be created under it.
    Put("not a folder", "blocker");
    // A component of this path is a regular file, so creating folders fails whoever runs the test,
    // root included.
    platform::SetWindowsDirectory(Path("blocker") + "/orvfal");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "control.ini"));
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 4, "control.ini"), 4);
}

TEST_F(ProfileTest, HugeLinesAndHugeFiles) {
    // A line of 4 MiB, then the key, in a file of about 24 MiB.
    std::string text = "[S]\nlong=" + std::string(4u << 20, 'x') + "\n";
    for (int i = 0; i < 200000; ++i)
        text += "filler" + std::to_string(i) + "=" + std::string(90, 'y') + "\n";
    text += "k=7\n";
    Put(text);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 7);
    char buffer[16];
    // The buffer takes 15 characters and the zero, however long the stored line is.
    EXPECT_EQ(GetPrivateProfileString("S", "long", "", buffer, sizeof buffer, "control.ini"), 15);
    EXPECT_EQ(std::string(buffer), std::string(15, 'x'));
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "8", "control.ini"));
    // The text ends in "k=7" and a newline, so the digit is the second byte from the end. Changing
    // that one byte gives the whole expected file.
    text.replace(text.size() - 2, 1, "8");
    EXPECT_EQ(Get(), text);
}

TEST_F(ProfileTest, FileBeyondTheLimitIsReadInPartAndNeverRewritten) {
    std::string text = "[S]\nfirst=1\n";
    // The padding is one long comment line that ends three bytes before the limit. The newline and
    // the letters "cu" fill those three bytes, so the part that is read ends in a line without '='
    // and "cut" is not found.
    text.resize(platform::kMaxProfileSize - 3, ';');
    text += "\ncut=2\nlater=3\n"; // "cut" straddles the limit; "later" lies beyond it
    Put(text);
    EXPECT_EQ(GetPrivateProfileInt("S", "first", 0, "control.ini"), 1);
    EXPECT_EQ(GetPrivateProfileInt("S", "cut", 0, "control.ini"), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "later", 0, "control.ini"), 0);
    // Only the part up to the limit is known to the writer, so a rewrite would drop the rest. The
    // unchanged size below shows that the file was left alone.
    EXPECT_FALSE(WritePrivateProfileString("S", "first", "5", "control.ini"));
    struct stat st;
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(static_cast<size_t>(st.st_size), text.size());
}

// A write reads the whole file, changes one key and puts the whole file back. If two writers did
// this at once without waiting for each other, the later one would wipe out the key of the
// earlier. All 4 * 60 = 240 keys must be there at the end.
TEST_F(ProfileTest, TwoProcessesWritingDifferentKeysLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 60;
    Put("; shared\n");
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            bool ok = true;
            for (int i = 0; i < kKeysEach; ++i) {
                std::string key = "w" + std::to_string(w) + "k" + std::to_string(i);
                // The write stands before "&& ok" so that it is still made after an earlier one
                // has failed.
                ok = WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(),
                                               "control.ini") &&
                     ok;
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeysEach; ++i) {
            std::string key = "w" + std::to_string(w) + "k" + std::to_string(i);
            // The default of -1 comes back as 65535, which no expected value from 0 to 59 can
            // equal, so a lost key shows up.
            EXPECT_EQ(GetPrivateProfileInt("S", key.c_str(), -1, "control.ini"), i) << key;
        }
    }
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // first line is still the comment.
    EXPECT_EQ(Get().rfind("; shared\n", 0), 0u);
    EXPECT_EQ(OtherFiles(), "");
}

} // namespace

namespace {

// The bytes the password encoding may leave in a value: printable ASCII but the blank, '=', '['
// and ']'; the two single quotation marks 0x91 and 0x92; the upper half from 0xA0.
std::vector<char> StorableBytes() {
    std::vector<char> bytes;
    // The counter is an int because a signed char cannot hold values above 0x7F. The count is 94
    // printable bytes less 3, plus 2 quotation marks, plus 96 from 0xA0 on: 189.
    for (int b = 0x21; b <= 0xFF; ++b) {
        bool printable = b <= 0x7E && b != '=' && b != '[' && b != ']';
        if (printable || b == 0x91 || b == 0x92 || b >= 0xA0)
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// The two values tried for each pair of first and last bytes: the pair alone, and with quotes
// of both kinds between them.
std::vector<std::string> ValuesBetween(char first, char last) {
    // For a double quote and x this gives a value of two bytes and one of four. The braces build
    // each string from the characters listed.
    return {std::string{first, last}, std::string{first, '"', '\'', last}};
}

// Whatever storable bytes a value begins and ends with (an encoded password may begin and end
// with a quote), what is written reads back exactly. Every pair goes through the document's
// write and a fresh parse of the text it wrote; through the files, the pairs of quotes and a
// plain byte, whose stored forms differ.
TEST(ProfileQuoting, EveryStorableFirstAndLastByteRoundTrips) {
    using platform::ProfileDocument;
    const std::vector<char> bytes = StorableBytes();
    ASSERT_EQ(bytes.size(), 189u);
    int checked = 0;
    for (char first : bytes) {
        for (char last : bytes) {
            for (const std::string& value : ValuesBetween(first, last)) {
                ProfileDocument written("[S]\nk=old\n");
                // The document has no section with an empty name yet, so this adds both the
                // section and the key.
                written.Set("", "Password", value);
                ProfileDocument read(written.Text());
                auto stored = read.Find("", "Password");
                ASSERT_TRUE(stored.has_value());
                // Find gives the value as stored, and Unquoted takes off the one pair that Set may
                // have added. A value of two double quotes is stored as four and must come back as
                // two.
                ASSERT_EQ(ProfileDocument::Unquoted(*stored), value) << written.Text();
                ++checked;
            }
        }
    }
    // The total of 71442 shows that no pair was skipped.
    EXPECT_EQ(checked, 189 * 189 * 2);
}

TEST_F(ProfileTest, QuotedValuesRoundTripThroughTheFile) {
    // The nine pairs with two values each go into the same key, so a quoted value is also replaced
    // by another without leaving quotes of the old one behind.
    for (char first : {'"', '\'', 'x'}) {
        for (char last : {'"', '\'', 'x'}) {
            for (const std::string& value : ValuesBetween(first, last)) {
                ASSERT_TRUE(
                    WritePrivateProfileString("", "Password", value.c_str(), "control.ini"));
                char buffer[16];
                GetPrivateProfileString("", "Password", "", buffer, sizeof buffer, "control.ini");
                EXPECT_EQ(std::string(buffer), value) << "as stored: " << Get();
            }
        }
    }
}

} // namespace

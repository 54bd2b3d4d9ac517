// The profile file is read once while it stays as it was, and again as soon as it may have
// changed, whoever changed it.
#include "tests/platform/kernel/profile/profile_fixture.h"

#include <win16.h>

#include <algorithm>
#include <fcntl.h>

namespace {

class ProfileCacheTest : public ProfileTest {
  protected:
    // Dates the file back, as a control.ini that nobody touched since the last run.
    void MakeOld() const {
        timespec times[2] = {{1'600'000'000, 123}, {1'600'000'000, 123}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path().c_str(), times, 0), 0);
    }
    unsigned Reads() const { return platform::CallCount("ProfileRead"); }
};

TEST_F(ProfileCacheTest, AnUnchangedFileIsReadOnceForManyCalls) {
    Put("[S]\nColor1=255\nDensity1=7\n");
    MakeOld();
    char buffer[16];
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(GetPrivateProfileInt("S", "Density1", 0, "control.ini"), 7u);
        GetPrivateProfileString("S", "Color1", "", buffer, sizeof buffer, "control.ini");
        EXPECT_STREQ(buffer, "255");
    }
    EXPECT_EQ(Reads(), 1u);
}

TEST_F(ProfileCacheTest, ChangesBetweenTwoCallsAreSeen) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    Put("[S]\nk=1\n");
    MakeOld();
    const Change changes[] = {
        // Same size, written in place right away: the modification time tells.
        {"in place", [&] { Put("[S]\nk=2\n"); }},
        // Same size and the old times put back: only the change time tells. (File times tick
        // in steps of a few milliseconds: wait for the next.)
        {"in place, times kept",
         [&] {
             usleep(20000);
             Put("[S]\nk=3\n");
             MakeOld();
         }},
        // Another writer replaces the file: a new inode.
        {"replaced", [&] { EXPECT_TRUE(WritePrivateProfileString("S", "k", "4", "control.ini")); }},
        {"grown", [&] { Put("[S]\nk=55\n"); }},
    };
    char expected = '1';
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 1u);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        ++expected;
        UINT want = expected == '5' ? 55u : static_cast<UINT>(expected - '0');
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), want);
    }
    Put("[S]\nj=1\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, "control.ini"), 9u) << "the key removed";
}

TEST_F(ProfileCacheTest, AFileThatCannotBeReadFromTheStartGivesTheDefaults) {
    Put("[S]\nk=1\n");
    platform::FailNthCall("ProfileRead", 1);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, "control.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 5, "control.ini"), 1u) << "read on the next call";
}

// A file read once and then no longer readable keeps giving what was read, with one line on
// stderr, until it can be read again.
struct LossCase {
    const char* name;
    std::function<void()> lose;
    bool unprivileged; // only a user without the right to override permissions finds it unreadable
};

TEST_F(ProfileCacheTest, AFileThatCanNoLongerBeReadKeepsWhatWasRead) {
    const LossCase cases[] = {
        {"removed", [this] { std::remove(Path().c_str()); }, false},
        {"moved away", [this] { std::rename(Path().c_str(), Path("away").c_str()); }, false},
        {"a folder in its place",
         [this] {
             std::remove(Path().c_str());
             mkdir(Path().c_str(), 0700);
         },
         false},
        {"ProfileRead fails", [] { platform::FailFromCall("ProfileRead", 1); }, false},
        {"GetPrivateProfileInt fails", [] { platform::FailFromCall("GetPrivateProfileInt", 1); },
         false},
        {"GetPrivateProfileString fails",
         [] { platform::FailFromCall("GetPrivateProfileString", 1); }, false},
        {"no permission", [this] { chmod(Path().c_str(), 0); }, true},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetFaults();
        platform::ForgetProfileDocument();
        std::remove(Path("away").c_str());
        rmdir(Path().c_str());
        Put("[S]\nk=1\n[]\nPassword=abc\n");
        ASSERT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 1u);
        c.lose();
        auto keeps = [] {
            char password[8] = "";
            GetPrivateProfileString("", "Password", "", password, sizeof password, "control.ini");
            return GetPrivateProfileInt("S", "k", 0, "control.ini") == 1 &&
                   std::string(password) == "abc" &&
                   GetPrivateProfileInt("S", "absent", 7, "control.ini") == 7;
        };
        if (c.unprivileged) {
            GiveAwayFolder();
            EXPECT_TRUE(AsUnprivileged(keeps));
            continue;
        }
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(keeps());
        EXPECT_TRUE(keeps()) << "the second time";
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(Path() + " cannot be read"), std::string::npos) << said;
        // Readable again: read again.
        platform::ResetFaults();
        rmdir(Path().c_str());
        Put("[S]\nk=2\n");
        EXPECT_EQ(GetPrivateProfileInt("S", "k", 0, "control.ini"), 2u);
    }
}

} // namespace

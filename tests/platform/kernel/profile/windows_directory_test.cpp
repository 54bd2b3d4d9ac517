/*
 * Checks how the Windows directory is chosen, how profile names become paths inside it, and how it
 * is created on disk. A directory set through SetWindowsDirectory stays in force for later calls
 * and outranks the environment, so the cases depend on the order of their calls. ScopedEnv guards
 * change the process environment within nested blocks, and each guard puts back what it found when
 * its block ends.
 */
#include "platform/kernel/windows_directory.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, because the pointer from getenv may stop being
        // valid once setenv or unsetenv runs.
        const char* old = std::getenv(name);
        // Kept apart from old_, so a variable that was set but empty is restored as empty and not
        // removed.
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool hadOld_ = false;
    std::string old_;
};

class WindowsDirectoryTest : public ::testing::Test {
  protected:
    platform::Platform platform;
};

TEST_F(WindowsDirectoryTest, ChosenThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg/");
        EXPECT_EQ(platform::WindowsDirectory(), "/cfg/orvfal");
        platform::SetWindowsDirectory("/chosen/dir/");
        EXPECT_EQ(platform::WindowsDirectory(), "/chosen/dir");
        // An empty string withdraws the choice, and the environment decides again.
        platform::SetWindowsDirectory("");
        EXPECT_EQ(platform::WindowsDirectory(), "/cfg/orvfal");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(platform::WindowsDirectory(), "/home/someone/.config/orvfal");
    }
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(platform::WindowsDirectory(), "/home/someone/.config/orvfal");
        ScopedEnv noHome("HOME", nullptr);
        // Without HOME the password database names the home.
        std::string dir = platform::WindowsDirectory();
        // "/.config/orvfal" has 15 characters. A shorter result would wrap the subtraction and
        // make substr throw.
        EXPECT_EQ(dir.substr(dir.size() - 15), "/.config/orvfal");
        EXPECT_EQ(dir[0], '/');
    }
}

TEST_F(WindowsDirectoryTest, PlainNamesLiveThereAndPathsStandAsTheyAre) {
    platform::SetWindowsDirectory("/w");
    EXPECT_EQ(platform::ResolveProfilePath("control.ini"), "/w/control.ini");
    EXPECT_EQ(platform::ResolveProfilePath("/etc/other.ini"), "/etc/other.ini");
    // A slash anywhere makes the name a path, even a relative one.
    EXPECT_EQ(platform::ResolveProfilePath("sub/x.ini"), "sub/x.ini");
    EXPECT_EQ(platform::ResolveProfilePath(""), "");
    // The root must keep its slash, yet the joined path must not start with two.
    platform::SetWindowsDirectory("/");
    EXPECT_EQ(platform::ResolveProfilePath("control.ini"), "/control.ini");
}

TEST_F(WindowsDirectoryTest, CreatedWithItsParents) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/orv-windir-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    platform::SetWindowsDirectory(base + "/a/b/c");
    EXPECT_TRUE(platform::EnsureWindowsDirectory());
    struct stat st;
    ASSERT_EQ(stat((base + "/a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(platform::EnsureWindowsDirectory()); // already there
    platform::SetWindowsDirectory(base + "/a/b/c/file");
    ASSERT_EQ(std::system(("touch '" + base + "/a/b/c/file'").c_str()), 0);
    EXPECT_FALSE(platform::EnsureWindowsDirectory()); // a file in the way
    EXPECT_EQ(std::system(("rm -rf '" + base + "'").c_str()), 0);
}

} // namespace

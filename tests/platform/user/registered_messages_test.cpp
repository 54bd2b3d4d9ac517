// RegisterWindowMessage: the range, equal names, and agreement between processes.
#include "tests/platform/user/user_fixture.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RegisteredMessagesTest : public UserTest {
  protected:
    // Gives each test a new runtime directory of its own, so names registered by one run do not
    // meet another's. mkdtemp writes the chosen name over the X's, which is why the pattern is a
    // writable array and not a pointer to a literal.
    void SetUp() override {
        UserTest::SetUp();
        char pattern[] = "/tmp/orv-user-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        platform::SetRuntimeDirectory(dir);
    }
    void TearDown() override {
        // Unset before the directory is removed, so the platform is not left pointing at a path
        // that is gone.
        platform::SetRuntimeDirectory("");
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        UserTest::TearDown();
    }
    std::string dir;
};

TEST_F(RegisteredMessagesTest, EqualNamesGiveEqualNumbersInTheRange) {
    UINT a = RegisterWindowMessage("ScreenSaver.Orv Grainfall");
    UINT b = RegisterWindowMessage("Another");
    EXPECT_GE(a, 0xC000);
    EXPECT_GE(b, 0xC000);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage("ScreenSaver.Orv Grainfall"), a);
    EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.orv grainfall"), a) << "case is ignored";
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    // Arms a failure for the very next call by its running number. The first call below returns 0,
    // and the second gives the old number again, so one failure does not lose the name.
    platform::FailNthCall("RegisterWindowMessage",
                          platform::CallCount("RegisterWindowMessage") + 1);
    EXPECT_EQ(RegisterWindowMessage("Another"), 0);
    EXPECT_EQ(RegisterWindowMessage("Another"), b);
}

TEST_F(RegisteredMessagesTest, OtherProcessesGetTheSameNumbers) {
    // Registered before the fork, so the child could know this one from inherited memory.
    // "FromChild" is registered after it, and the parent can agree on that number only through
    // something both processes share.
    UINT mine = RegisterWindowMessage("FirstHere");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
        UINT values[2] = {RegisterWindowMessage("FirstHere"), RegisterWindowMessage("FromChild")};
        ssize_t n = write(pipeFds[1], values, sizeof values);
        // _exit skips the test framework's and the fixture's cleanup, which belongs to the parent;
        // a normal return would go on running tests in the child.
        _exit(n == (ssize_t)sizeof values ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    UINT values[2] = {};
    // Blocks until the child has registered both names, so the parent's lookup of "FromChild"
    // below comes second. A pipe write this small arrives whole, so one read gets both values.
    ASSERT_EQ(read(pipeFds[0], values, sizeof values), (ssize_t)sizeof values);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(values[0], mine);
    EXPECT_EQ(RegisterWindowMessage("FromChild"), values[1]);
    EXPECT_NE(values[1], mine);
    close(pipeFds[0]);
    close(pipeFds[1]);
}

} // namespace

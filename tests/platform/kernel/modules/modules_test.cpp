// Modules, exports, procedure instances, the pen extension, the previous-instance lock and
// the tick count.
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/tick.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>
#include <win16/modules.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fake is called through a plain function pointer with no context argument, so it reports
// through these globals. They outlive a test, so a test has to zero penCalls before it counts.
int penCalls = 0;
int16_t lastFlags = 0, lastRegister = 0;
void WINAPI FakeRegisterPenApp(int16_t flags, int16_t reg) {
    ++penCalls;
    lastFlags = flags;
    lastRegister = reg;
}
void Entry1() {}
void Entry2() {}

class ModulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/orv-modules-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        platform::SetRuntimeDirectory(dir);
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }
    platform::Platform platform;
    std::string dir;
};

TEST_F(ModulesTest, HandlesAndExports) {
    // An export has an ordinal and a name, and GetProcAddress finds it by either:
    // MAKEINTRESOURCE(6) and "HELPHOOK" name the same entry. The module handle and its instance
    // handle both work as the place to look.
    HMODULE m = platform::LoadModule(
        "ORVFAL", {{1, "SCREENSAVERPROC", (FARPROC)Entry1}, {6, "HELPHOOK", (FARPROC)Entry2}});
    ASSERT_NE(m, 0);
    HINSTANCE inst = platform::CreateInstance(m);
    ASSERT_NE(inst, 0);
    EXPECT_NE(inst, m);
    EXPECT_EQ(platform::LoadModule("orvfal", {}), 0) << "loaded already";
    for (const char* name : {"ORVFAL", "orvfal", "OrvFal.exe", "c:\\windows\\ORVFAL.EXE"})
        EXPECT_EQ(GetModuleHandle(name), m) << name;
    EXPECT_EQ(GetModuleHandle("OTHER"), 0);
    struct Case {
        HINSTANCE from;
        LPCSTR name;
        FARPROC want;
    } cases[] = {
        {m, "SCREENSAVERPROC", (FARPROC)Entry1},
        {inst, "screensaverproc", (FARPROC)Entry1},
        {inst, MAKEINTRESOURCE(6), (FARPROC)Entry2},
        {inst, MAKEINTRESOURCE(2), nullptr},
        {inst, "NOSUCH", nullptr},
        {0x7777, "SCREENSAVERPROC", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetProcAddress(c.from, c.name), c.want);
    char file[32];
    EXPECT_GT(GetModuleFileName(inst, file, sizeof file), 0);
    EXPECT_STREQ(file, "ORVFAL.EXE");
}

TEST_F(ModulesTest, ProcInstancesAreCountedAndCanFail) {
    FARPROC a = MakeProcInstance((FARPROC)Entry1, 0x2000);
    ASSERT_EQ(a, (FARPROC)Entry1);
    FARPROC b = MakeProcInstance((FARPROC)Entry1, 0x2000);
    EXPECT_EQ(platform::LiveProcInstanceCount(), 2);
    FreeProcInstance(a);
    FreeProcInstance(b);
    FreeProcInstance(b); // one too many changes nothing
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
    // The two earlier calls are already counted, so the fault is set for the count so far plus
    // one, which is the next call.
    platform::FailNthCall("MakeProcInstance", platform::CallCount("MakeProcInstance") + 1);
    EXPECT_EQ(MakeProcInstance((FARPROC)Entry1, 0x2000), nullptr);
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
}

TEST_F(ModulesTest, ThePenExtensionExportsRegisterPenApp) {
    EXPECT_EQ(platform::PenModuleHandle(), 0);
    HMODULE pen = platform::LoadPenModule((FARPROC)FakeRegisterPenApp);
    ASSERT_NE(pen, 0);
    EXPECT_EQ(platform::PenModuleHandle(), pen);
    // The cast must repeat the signature of FakeRegisterPenApp, WINAPI included, since the
    // looked-up address carries no type.
    auto registerPenApp = (void(WINAPI*)(int16_t, int16_t))GetProcAddress(pen, "RegisterPenApp");
    ASSERT_NE(registerPenApp, nullptr);
    penCalls = 0;
    registerPenApp(1, 1);
    EXPECT_EQ(penCalls, 1);
    EXPECT_EQ(lastFlags, 1);
    EXPECT_EQ(lastRegister, 1);
    platform::FreeModule(pen);
    EXPECT_EQ(platform::PenModuleHandle(), 0);
}

// Runs `body` in a child process and returns what it wrote to the pipe.
template <class F> unsigned InChild(F body, pid_t* pidOut = nullptr, bool wait = true) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        unsigned v = body();
        ssize_t n = write(fds[1], &v, sizeof v);
        // Without waiting, the child stays alive here and keeps what the body claimed until the
        // caller kills it. The caller then has to reap it through pidOut.
        if (!wait)
            pause();
        // _exit skips the test framework's clean-up, which belongs to the parent alone.
        _exit(n == (ssize_t)sizeof v ? 0 : 1);
    }
    // The parent must give up its write end before reading. Otherwise a child that dies without
    // writing would never cause an end of file, and the read would block.
    close(fds[1]);
    unsigned v = 0;
    EXPECT_EQ(read(fds[0], &v, sizeof v), (ssize_t)sizeof v);
    close(fds[0]);
    if (pidOut)
        *pidOut = pid;
    if (wait)
        waitpid(pid, nullptr, 0);
    return v;
}

TEST_F(ModulesTest, TheSecondRunOnOneDisplaySeesThePrevious) {
    // The first claim for a module and display gives 0. A later one gives the handle the holder
    // passed, here 0x2000, while another display or another module has a lock of its own.
    EXPECT_EQ(platform::ClaimInstanceLock("ORVFAL", "x11::0", 0x2000), 0);
    unsigned same =
        InChild([] { return (unsigned)platform::ClaimInstanceLock("ORVFAL", "x11::0", 0x2000); });
    unsigned other =
        InChild([] { return (unsigned)platform::ClaimInstanceLock("ORVFAL", "x11::1", 0x2000); });
    unsigned otherModule =
        InChild([] { return (unsigned)platform::ClaimInstanceLock("OTHER", "x11::0", 0x2000); });
    EXPECT_EQ(same, 0x2000u);
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(otherModule, 0u);
    platform::ReleaseInstanceLock();
    EXPECT_EQ(
        InChild([] { return (unsigned)platform::ClaimInstanceLock("ORVFAL", "x11::0", 0x2000); }),
        0u);
}

TEST_F(ModulesTest, ACrashedRunReleasesTheLock) {
    pid_t pid = 0;
    unsigned first = InChild(
        [] { return (unsigned)platform::ClaimInstanceLock("ORVFAL", "h:1", 0x2000); }, &pid, false);
    EXPECT_EQ(first, 0u);
    EXPECT_NE(platform::ClaimInstanceLock("ORVFAL", "h:1", 0x2001), 0) << "held by the child";
    kill(pid, SIGKILL);
    // SIGKILL lets no clean-up code run in the child, so the lock has to go with the process.
    // Waiting makes sure that it has ended before the claim is tried again.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(platform::ClaimInstanceLock("ORVFAL", "h:1", 0x2001), 0);
}

uint32_t fakeNow = 0;
uint32_t FakeClock(void*) {
    return fakeNow;
}

TEST_F(ModulesTest, TheTickCountStartsWhereAskedAndWraps) {
    fakeNow = 1000;
    // The clock reads 1000 here, yet the count starts at the asked value, so only the clock's
    // advance is added. After 0x20 more, 0xFFFFFFF0 + 0x20 passes 32 bits and leaves 0x10.
    platform::SetTickSource(FakeClock, nullptr, 0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    fakeNow += 0x20;
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetCurrentTime(), 0x10u);
}

} // namespace

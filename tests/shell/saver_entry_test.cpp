// SaverEntry in-process: the set-up and its undoing in order, and the exit code of each mode.
#include "tests/shell/saver_test_platform.h"

#include "common/app_instance.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "shell/saver_entry.h"
#include "shell/shell_state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the pen extension saw, with what was set up at that moment.
struct PenCall {
    // Each record is a snapshot taken inside the callback, which lets a test check the order of
    // steps within one SaverEntry run after that run has returned.
    WORD flags;
    BOOL registering;
    bool sectionLoaded;
    int procInstances; // the hook's callable instance, while it exists
};

// The callback is a plain function without a context argument, so its records live here; SetUp
// empties them for each test.
std::vector<PenCall> penCalls;

void WINAPI RecordingRegisterPenApp(WORD flags, BOOL registering) {
    penCalls.push_back(
        {flags, registering, SectionName[0] != 0, platform::LiveProcInstanceCount()});
}

class Entry : public SaverTestPlatform {
  protected:
    void SetUp() override {
        SaverTestPlatform::SetUp();
        penCalls.clear();
    }

    int16_t RunEntry(const char* commandLine, HINSTANCE previous = 0) {
        // SaverEntry takes a writable command line, so the literal is copied into a buffer that
        // outlives the call.
        std::string text = commandLine;
        return SaverEntry(instance, previous, text.data(), SW_SHOWNORMAL);
    }
};

TEST_F(Entry, PenRegistrationWrapsTheRunAndIsWithdrawnBeforeTheHookGoes) {
    ASSERT_NE(platform::LoadPenModule((FARPROC)RecordingRegisterPenApp), 0);
    EXPECT_EQ(RunEntry("/c"), 1);
    ASSERT_EQ(penCalls.size(), 2u);
    EXPECT_EQ(penCalls[0].flags, 1);
    EXPECT_EQ(penCalls[0].registering, TRUE);
    EXPECT_FALSE(penCalls[0].sectionLoaded) << "registered before the section name is loaded";
    EXPECT_EQ(penCalls[0].procInstances, 0) << "registered before the hook is made";
    // The second call repeats the flags with FALSE, and its count of 1 shows that the hook's
    // instance has not been freed yet.
    EXPECT_EQ(penCalls[1].flags, 1);
    EXPECT_EQ(penCalls[1].registering, FALSE);
    EXPECT_EQ(penCalls[1].procInstances, 1) << "withdrawn while the hook is still installed";
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0) << "the hook's instance is freed at the end";
}

TEST_F(Entry, SetsUpTheSharedValues) {
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(AppInstance, instance);
    EXPECT_STREQ(SectionName, "ScreenSaver.Orv Grainfall");
    EXPECT_EQ(HelpMessage, RegisterWindowMessage("ScreenSaver.Orv Grainfall"));
    // RegisterWindowMessage hands out numbers from 0xC000 up, and 0 when it fails.
    EXPECT_GE(HelpMessage, 0xC000);
}

TEST_F(Entry, NoHelpMessageMeansNoHook) {
    ASSERT_NE(platform::LoadPenModule((FARPROC)RecordingRegisterPenApp), 0);
    // The count runs on from earlier calls, so the present count plus one picks out the next call,
    // the one made inside SaverEntry.
    platform::FailNthCall("RegisterWindowMessage",
                          platform::CallCount("RegisterWindowMessage") + 1);
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(HelpMessage, 0);
    // The pen extension is still registered and withdrawn as a pair; only the hook is left out.
    ASSERT_EQ(penCalls.size(), 2u);
    EXPECT_EQ(penCalls[1].procInstances, 0);
    EXPECT_EQ(HelpHookThunk, (FARPROC)0);
}

TEST_F(Entry, NoHookInstanceMeansNoHookAndNothingToRemove) {
    platform::FailNthCall("MakeProcInstance", platform::CallCount("MakeProcInstance") + 1);
    EXPECT_EQ(RunEntry("/c"), 1);
    EXPECT_EQ(HelpHookThunk, (FARPROC)0);
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
}

TEST_F(Entry, WithoutAPenExtensionNothingIsCalled) {
    EXPECT_EQ(RunEntry("/s", 1), 0);
    EXPECT_TRUE(penCalls.empty());
}

TEST_F(Entry, SaverModeWithAnotherInstanceRunningMakesNoWindow) {
    // The fixture has already registered classes and made a window, so the counts are compared
    // with their values before the run, not with zero.
    unsigned classesBefore = platform::CallCount("RegisterClass");
    unsigned windowsBefore = platform::CallCount("CreateWindowEx");
    EXPECT_EQ(RunEntry("/s", 1), 0);
    EXPECT_EQ(SaverWindow, 0);
    EXPECT_EQ(platform::CallCount("RegisterClass"), classesBefore);
    EXPECT_EQ(platform::CallCount("CreateWindowEx"), windowsBefore);
}

TEST_F(Entry, ConfigurationModeLeavesSaverWindowNone) {
    for (const char* line : {"/c", "-c", "c", "", "/s x"}) {
        // A stale handle is planted before each pass, so the 0 found afterwards must have been
        // written by SaverEntry. The line "/s x" shows that text after the switch turns saver mode
        // into configuration mode.
        SaverWindow = 0x1234;
        EXPECT_EQ(RunEntry(line), 1) << '"' << line << '"';
        EXPECT_EQ(SaverWindow, 0) << '"' << line << '"';
    }
}

TEST_F(Entry, SaverModeRunsUntilAKeyAndReturnsZero) {
    WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=10\nEraseBackground=1\n");
    // RunEntry does not return until the saver ends, so the key has to be queued beforehand; it
    // arrives 300 ms into virtual time.
    Input(300, Key(VK_SPACE));
    EXPECT_EQ(RunEntry("/S"), 0);
    // The variable keeps the old handle after the run, so a non-zero SaverWindow does not mean
    // that the window still exists.
    EXPECT_NE(SaverWindow, 0);
    EXPECT_FALSE(IsWindow(SaverWindow));
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
}

TEST_F(Entry, SaverModeWithoutAWindowReturnsZeroAtOnce) {
    const char* faults[] = {"RegisterClass", "CreateWindowEx"};
    for (const char* fault : faults) {
        // Each pass starts without the saver's class, whatever the previous pass left registered.
        UnregisterClass("WindowsScreenSaverClass", instance);
        platform::FailNthCall(fault, platform::CallCount(fault) + 1);
        EXPECT_EQ(RunEntry("/s"), 0) << fault;
        EXPECT_EQ(SaverWindow, 0) << fault;
    }
}

} // namespace

/*
 * Gives each test a headless display with its window system, a scratch directory and an instance
 * of the program's module, and drives them all in virtual time. SetUp clears the program's global
 * state, starts the display, the window system and the tick source, then loads the module and
 * makes a hidden helper window. Input queues events at a virtual time, RunFor dispatches messages
 * until a timer on the helper window rings, and the pixel methods then read the picture that
 * resulted. TearDown stops the window system before it releases the display that the window system
 * was given.
 */
#include "tests/shell/saver_test_platform.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/tick.h"
#include "platform/kernel/windows_directory.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/user/window_system.h"
#include "resources/orvfal_resources.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "saver/saver_window_proc.h"
#include "settings/settings_store.h"
#include "shell/help_hook.h"
#include "shell/shell_state.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

const UINT StopwatchTimer = 0x7777;
// Set by StopwatchProc and polled by RunFor; a window procedure has no access to the fixture, so
// the flag is shared at file level.
bool stopwatchRang = false;

LRESULT CALLBACK StopwatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == StopwatchTimer) {
        // A timer set with SetTimer keeps ringing until it is killed, so the first ring removes it
        // and each RunFor gets one signal.
        KillTimer(hwnd, StopwatchTimer);
        stopwatchRang = true;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// GetTickCount follows the virtual clock, as in a headless run, so that what the program reads
// agrees with when its timers ring and a case does not depend on the host's speed.
uint32_t VirtualClock(void* display) {
    return static_cast<platform::HeadlessDisplay*>(display)->Now();
}

LRESULT CALLBACK OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void ResetProgram() {
    ResetSaverWindow();
    ResetShellState();
    ResetSandWorld();
    ResetSaverRandom();
    ResetSettingsStore();
}

} // namespace

void SaverTestPlatform::SetUp() {
    // The program keeps its state in globals that outlive a fixture, so it is reset here as well
    // as in TearDown.
    ResetProgram();
    char pattern[] = "/tmp/orvfal-shell-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    windowsDir = pattern;
    platform::SetWindowsDirectory(windowsDir);
    platform::SetRuntimeDirectory(windowsDir + "/run");

    platform::HeadlessOptions options;
    std::string error;
    display = platform::HeadlessDisplay::Create(options, &error);
    ASSERT_NE(display, nullptr) << error;
    platform::StartWindowSystem(display.get());
    // The display is passed as the context pointer that VirtualClock casts back, so it must live
    // as long as ticks are read from it.
    platform::SetTickSource(VirtualClock, display.get(), display->Now());

    std::vector<platform::ExportedEntry> exports = {
        {1, "SCREENSAVERPROC", (FARPROC)SCREENSAVERPROC},
        {6, "HELPMESSAGEFILTERHOOKFUNCTION", (FARPROC)HELPMESSAGEFILTERHOOKFUNCTION},
    };
    HMODULE module = platform::LoadModule("ORVFAL", exports);
    ASSERT_NE(module, 0);
    instance = platform::CreateInstance(module);
    ASSERT_NE(instance, 0);
    // Bound to both handles, so a lookup through the instance or through the module finds the same
    // resources.
    platform::BindModuleResources(instance, &OrvfalResources());
    platform::BindModuleResources(module, &OrvfalResources());

    WNDCLASS helper = {};
    helper.lpfnWndProc = StopwatchProc;
    helper.hInstance = instance;
    helper.lpszClassName = "TestStopwatch";
    ASSERT_NE(RegisterClass(&helper), 0);
    // Created without WS_VISIBLE, so it can receive timer messages without covering any pixels
    // that a test counts.
    stopwatch = CreateWindowEx(0, "TestStopwatch", "", WS_POPUP, 0, 0, 1, 1, 0, 0, instance, 0);
    ASSERT_NE(stopwatch, 0);
    helper.lpfnWndProc = OtherProc;
    helper.lpszClassName = "TestOther";
    ASSERT_NE(RegisterClass(&helper), 0);
}

void SaverTestPlatform::TearDown() {
    platform::StopWindowSystem();
    ResetProgram();
    display.reset();
    // The name stays empty when mkdtemp failed in SetUp, and then there is no directory to remove.
    if (!windowsDir.empty()) {
        std::string command = "rm -rf '" + windowsDir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

void SaverTestPlatform::WriteControlIni(const std::string& text) {
    std::ofstream(windowsDir + "/control.ini") << text;
}

bool SaverTestPlatform::RunFor(uint32_t ms) {
    // A timer's period is 16 bits: longer spans run in pieces.
    while (ms > 0xFFFFu) {
        // The inner call gets exactly 0xFFFF, which does not enter this loop, so the recursion is
        // one level deep. For 100000 ms it runs 65535 and leaves 34465 for the timer below.
        if (!RunFor(0xFFFFu))
            return false;
        ms -= 0xFFFFu;
    }
    stopwatchRang = false;
    if (SetTimer(stopwatch, StopwatchTimer, (UINT)ms, 0) == 0) {
        ADD_FAILURE() << "the test's own timer could not be set";
        return false;
    }
    MSG msg;
    while (!stopwatchRang) {
        // GetMessage returns 0 for WM_QUIT. The timer is then killed, since its ring would
        // otherwise still be pending when the caller goes on.
        if (!GetMessage(&msg, 0, 0, 0)) {
            quitCode = (int16_t)msg.wParam;
            KillTimer(stopwatch, StopwatchTimer);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void SaverTestPlatform::Input(uint32_t delay, const platform::InputEvent& event) {
    display->QueueInput(display->Now() + delay, event);
}

platform::InputEvent SaverTestPlatform::Key(uint16_t vk) {
    platform::InputEvent event;
    event.kind = platform::InputKind::KeyDown;
    event.vk = vk;
    return event;
}

platform::InputEvent SaverTestPlatform::Move(int x, int y) {
    platform::InputEvent event;
    event.kind = platform::InputKind::MouseMove;
    event.x = x;
    event.y = y;
    return event;
}

HWND SaverTestPlatform::CreateOtherWindow() {
    return CreateWindowEx(0, "TestOther", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, 0, 0, instance,
                          0);
}

uint32_t SaverTestPlatform::ScreenPixel(int x, int y) const {
    const platform::FrameBuffer& frame = platform::ScreenFrame();
    // The stride, not the width, leads from one row to the next, and the mask drops the top byte
    // so that only 0x00RRGGBB is compared.
    return frame.pixels[(size_t)y * frame.stride + x] & 0x00FFFFFFu;
}

int SaverTestPlatform::CountScreenPixels(uint32_t rgb) const {
    const platform::FrameBuffer& frame = platform::ScreenFrame();
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            count += (frame.pixels[(size_t)y * frame.stride + x] & 0x00FFFFFFu) == rgb ? 1 : 0;
    return count;
}

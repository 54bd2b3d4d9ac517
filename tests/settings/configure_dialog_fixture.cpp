/*
 * Drives the configuration dialog from within its own modal loop, on virtual time. At files an
 * action under a new timer id and starts that timer on a hidden helper window; when the running
 * loop dispatches the timer, ActionsProc runs the action once. RunEntry queues the capture of the
 * dialog's handle and the watchdog before it calls SaverEntry, so a test must queue its own
 * actions first too. The queue is shared at file scope, and SetUp and TearDown empty it around
 * each test.
 */
#include "tests/settings/configure_dialog_fixture.h"

#include "platform/display/headless/key_names.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/user/window_system.h"
#include "settings/configure_dialog.h"
#include "shell/saver_entry.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

const char ActionsClass[] = "TestTimedActions";
HWND actions = 0;
UINT nextActionId = 1;
std::map<UINT, std::function<void()>> pending;

LRESULT CALLBACK ActionsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // Window timers repeat, so this one is stopped first. The action may open a dialog whose
        // modal loop would otherwise deliver the same timer again.
        KillTimer(hwnd, wParam);
        auto found = pending.find(wParam);
        if (found != pending.end()) {
            // Moved out and erased before it runs, because the action may queue further actions or
            // re-enter this procedure through a nested loop.
            std::function<void()> action = std::move(found->second);
            pending.erase(found);
            action();
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void ConfigureDialogTest::SetUp() {
    SaverTestPlatform::SetUp();
    ResetConfigureDialog();
    pending.clear();
    nextActionId = 1;
    platform::RegisterSpinControlClass();
    WNDCLASS cls = {};
    cls.lpfnWndProc = ActionsProc;
    cls.hInstance = instance;
    cls.lpszClassName = ActionsClass;
    ASSERT_NE(RegisterClass(&cls), 0);
    actions = CreateWindowEx(0, ActionsClass, "", WS_POPUP, 0, 0, 1, 1, 0, 0, instance, 0);
    ASSERT_NE(actions, 0);
    // The help engine finds the help file in the Windows directory, as on a machine where the
    // program is installed without it beside.
    std::ifstream built(ORV_BUILT_HELP_FILE, std::ios::binary);
    ASSERT_TRUE(built.good()) << ORV_BUILT_HELP_FILE;
    std::ofstream(windowsDir + "/tovrik.hlp", std::ios::binary) << built.rdbuf();
}

void ConfigureDialogTest::TearDown() {
    // Queued actions hold a pointer to this fixture, so they are dropped before the platform is
    // taken down.
    pending.clear();
    actions = 0;
    ResetConfigureDialog();
    SaverTestPlatform::TearDown();
}

void ConfigureDialogTest::At(uint32_t ms, std::function<void()> action) {
    UINT id = nextActionId++;
    pending[id] = std::move(action);
    // A delay of 0 is raised to 1 ms, so the action still runs from the loop and not at once.
    ASSERT_NE(SetTimer(actions, id, (UINT)(ms == 0 ? 1 : ms), 0), 0);
}

// A case that leaves a dialog up would wait for ever: past the time any case needs, every
// dialog still up is ended, one a second.
void ConfigureDialogTest::Watchdog() {
    At(1000, [this] {
        ADD_FAILURE() << "a dialog is still up after " << display->Now() << " ms";
        if (HWND active = GetActiveWindow())
            EndDialog(active, -1);
        // Queues itself again, so nested dialogs are ended one by one. Started at 30000 ms by
        // RunEntry, it first acts at about 31000 ms.
        Watchdog();
    });
}

int16_t ConfigureDialogTest::RunEntry(const char* commandLine) {
    // The dialog is up by the time its modal loop first waits.
    At(1, [this] { dialog = GetActiveWindow(); });
    At(30000, [this] { Watchdog(); });
    // A copy, because the entry takes a writable command line.
    std::string line = commandLine;
    return SaverEntry(instance, 0, line.data(), SW_SHOWNORMAL);
}

// With Alt, as in "alt+k", four events go out: Alt down, K down, K up, Alt up. Shift and Control
// are only flags on the events and get no key events of their own.
void ConfigureDialogTest::Stroke(uint32_t delay, const platform::KeyStroke& k) {
    platform::InputEvent e;
    e.shift = k.shift;
    e.control = k.control;
    // Modifiers down, the key down and up, modifiers up, as a person presses them.
    if (k.alt) {
        e.kind = platform::InputKind::KeyDown;
        e.vk = VK_MENU;
        e.alt = true;
        Input(delay, e);
    }
    e.kind = platform::InputKind::KeyDown;
    e.vk = k.vk;
    e.ch = k.ch;
    e.alt = k.alt;
    Input(delay, e);
    e.kind = platform::InputKind::KeyUp;
    // The character belongs to the key going down; the release carries none.
    e.ch = 0;
    Input(delay, e);
    if (k.alt) {
        e.vk = VK_MENU;
        e.alt = false;
        Input(delay, e);
    }
}

void ConfigureDialogTest::Keys(uint32_t delay, const std::string& name) {
    platform::KeyStroke k;
    // A failed assertion here leaves only this helper: no key is sent, the test is marked as
    // failed and the caller goes on.
    ASSERT_TRUE(platform::ParseKeyName(name, &k)) << name;
    Stroke(delay, k);
}

void ConfigureDialogTest::TypeText(uint32_t delay, const std::string& text) {
    for (char c : text) {
        platform::KeyStroke k;
        ASSERT_TRUE(platform::KeyForCharacter(c, &k)) << c;
        Stroke(delay, k);
    }
}

void ConfigureDialogTest::Click(uint32_t delay, int x, int y) {
    platform::InputEvent e;
    e.kind = platform::InputKind::ButtonDown;
    e.button = 1;
    e.x = x;
    e.y = y;
    // The pointer is moved to the point first, so the button goes down where the mouse already is.
    Input(delay, Move(x, y));
    Input(delay, e);
    e.kind = platform::InputKind::ButtonUp;
    Input(delay, e);
}

int16_t ConfigureDialogTest::SpinValue(int16_t id) const {
    return (int16_t)SendDlgItemMessage(dialog, id, SPIN_GETVALUE, 0, 0);
}

int16_t ConfigureDialogTest::ListSelection(int16_t id) const {
    return (int16_t)SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
}

int16_t ConfigureDialogTest::ListCount(int16_t id) const {
    return (int16_t)SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
}

std::string ConfigureDialogTest::ListText(int16_t id, int16_t index) const {
    // Stays empty if the list copies nothing. CB_GETLBTEXT is given no length, so an entry must
    // fit in 79 characters and the terminator.
    char text[80] = "";
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, (WPARAM)index, (LPARAM)(LPSTR)text);
    return text;
}

POINT ConfigureDialogTest::CentreOf(int16_t id) const {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p;
    p.x = (int16_t)((r.left + r.right) / 2);
    p.y = (int16_t)((r.top + r.bottom) / 2);
    return p;
}

std::string ConfigureDialogTest::ReadControlIni() const {
    // Binary, so line ends are compared as written. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(windowsDir + "/control.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ConfigureDialogTest::SaveScreenshot(const std::string& file) const {
    platform::PresentScreen();
    std::string error;
    EXPECT_TRUE(display->WriteScreenshot(file, &error)) << error;
}

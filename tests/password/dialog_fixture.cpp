/*
 * Drives one password dialog under a headless session. Start has to come before a password is
 * stored, a probe is set or a dialog runs, because it creates the session, points the Windows
 * directory at the scratch one and makes the hidden window that owns the probe timers. ProbeAt
 * files a callback under a timer id; while RunDialog is inside the modal loop, WM_TIMER reaches
 * ProbeProc, which looks the id up and runs the callback.
 */
#include "tests/password/dialog_fixture.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "password/encoding.h"
#include "password/password_dialogs.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/windows_directory.h"
#include "resources/orvfal_resources.h"
#include "resources/resource_ids.h"
#include "settings/settings_store.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

std::map<UINT, std::function<void()>> probes;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // Timers repeat until killed, so this makes a probe run once, even if it pumps messages
        // itself.
        KillTimer(hwnd, wParam);
        auto it = probes.find(wParam);
        if (it != probes.end()) {
            // Moved out and erased before the call, so the running closure no longer depends on
            // its map entry.
            std::function<void()> probe = std::move(it->second);
            probes.erase(it);
            probe();
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void ResetProgram() {
    ResetPasswordDialogs();
    ResetSettingsStore();
}

} // namespace

void PasswordDialogTest::SetUp() {
    ResetProgram();
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/orv-password-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    windowsDir = pattern;
}

void PasswordDialogTest::TearDown() {
    // Probes that never came due may hold references to locals of the finished test.
    probes.clear();
    session.reset();
    ResetProgram();
    std::string command = "rm -rf '" + windowsDir + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

void PasswordDialogTest::Start(const std::string& script) {
    platform::HeadlessOptions options;
    std::string error;
    ASSERT_TRUE(platform::ParseScript(script, "test script", options.width, options.height,
                                      &options.script, &error))
        << error;
    session = std::make_unique<platform::HeadlessSession>(options, "ORVFAL");
    platform::SetWindowsDirectory(windowsDir);
    // The string loads below read from these resources, so binding comes first.
    platform::BindModuleResources(session->Instance(), &OrvfalResources());
    platform::BindModuleResources(session->Module(), &OrvfalResources());
    AppInstance = session->Instance();
    LoadString(AppInstance, IDS_SECTION_NAME, SectionName, sizeof SectionName);
    LoadSharedTexts();

    WNDCLASS cls = {};
    cls.lpfnWndProc = ProbeProc;
    cls.hInstance = Instance();
    cls.lpszClassName = "PasswordTestProbe";
    ASSERT_NE(RegisterClass(&cls), 0);
    cls.lpfnWndProc = PlainProc;
    cls.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    cls.lpszClassName = "PasswordTestPlain";
    ASSERT_NE(RegisterClass(&cls), 0);
    probeWindow_ =
        CreateWindowEx(0, "PasswordTestProbe", "", WS_POPUP, 0, 0, 1, 1, 0, 0, Instance(), 0);
    ASSERT_NE(probeWindow_, 0);
}

void PasswordDialogTest::StorePassword(const char* plain) {
    ASSERT_TRUE(WritePrivateProfileString(PasswordSection, PasswordKey, Encoded(plain).c_str(),
                                          ProfileFile));
}

std::string PasswordDialogTest::StoredValue() const {
    char value[128];
    // The default tells a missing key from a stored empty password, which reads as "".
    int16_t n = GetPrivateProfileString(PasswordSection, PasswordKey, "<none>", value, sizeof value,
                                        ProfileFile);
    return std::string(value, (size_t)n);
}

std::string PasswordDialogTest::Encoded(const char* plain) {
    // EncodePassword works in place, so it gets a copy, terminator included: "ab" takes three
    // bytes.
    std::vector<char> text(plain, plain + strlen(plain) + 1);
    EncodePassword(text.data());
    return text.data();
}

int16_t PasswordDialogTest::RunDialog(int id, DLGPROC proc, HWND owner) {
    FARPROC instance = MakeProcInstance((FARPROC)proc, Instance());
    // Not an ASSERT, which needs a void function.
    EXPECT_NE(instance, nullptr);
    int16_t result = DialogBox(Instance(), MAKEINTRESOURCE(id), owner, (DLGPROC)instance);
    FreeProcInstance(instance);
    return result;
}

void PasswordDialogTest::ProbeAt(uint32_t at, std::function<void()> probe) {
    // Ids run on across tests, so two probes never share a map entry.
    static UINT nextId = 1;
    UINT id = nextId++;
    uint32_t now = Display().Now();
    // SetTimer takes a delay, not a time: at 2000 with the clock at 1100 gives 900. A time already
    // past would wrap the unsigned difference.
    ASSERT_GT(at, now) << "a probe must lie ahead";
    probes[id] = std::move(probe);
    ASSERT_NE(SetTimer(probeWindow_, id, (UINT)(at - now), 0), 0);
}

HWND PasswordDialogTest::MakeWindow(int x, int y, int width, int height, DWORD exStyle) {
    return CreateWindowEx(exStyle, "PasswordTestPlain", "", WS_POPUP | WS_VISIBLE, (int16_t)x,
                          (int16_t)y, (int16_t)width, (int16_t)height, 0, 0, Instance(), 0);
}

ControlState StateOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, (int16_t)id);
    // A missing control reads as disabled and hidden.
    return {control != 0 && IsWindowEnabled(control) != 0,
            control != 0 && IsWindowVisible(control) != 0};
}

int DefaultButtonOf(HWND dialog) {
    DWORD result = (DWORD)SendMessage(dialog, DM_GETDEFID, 0, 0);
    return HIWORD(result) == DC_HASDEFID ? (int)LOWORD(result) : 0;
}

int FocusIdIn(HWND dialog) {
    HWND focus = GetFocus();
    // Focus in another window, such as a message box, or on the dialog itself gives 0.
    return focus != 0 && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

std::string TextOf(HWND window) {
    char text[512];
    int16_t n = GetWindowText(window, text, sizeof text);
    // Text beyond 511 characters is cut off by the buffer.
    return std::string(text, (size_t)(n > 0 ? n : 0));
}

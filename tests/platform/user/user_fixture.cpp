/*
 * Gives each test a new headless session and records what its windows are sent. Windows from Make
 * use classes whose procedure is Proc, which finds the running test through the static `current`,
 * notes the message, and then answers it from `answers` or DefWindowProc. Key and Mouse build
 * events for Input, which queues them at the present virtual time and has the window system take
 * them; Drain then dispatches the resulting messages. `current` must be set for as long as the
 * session lives.
 */
#include "tests/platform/user/user_fixture.h"

#include "platform/user/window_system.h"

// Holds one test at a time, since a window procedure receives no object pointer.
UserTest* UserTest::current = nullptr;

LRESULT CALLBACK UserTest::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UserTest* t = current;
    t->seen.push_back({hwnd, message, wParam, lParam});
    if (t->onMessage)
        t->onMessage(hwnd, message, wParam, lParam);
    // Looked up after onMessage, so a handler can set the answer to the very message it is
    // handling, as a test that fails WM_CREATE does.
    auto it = t->answers.find({hwnd, message});
    if (it != t->answers.end())
        return it->second;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void UserTest::SetUp() {
    current = this;
    session = std::make_unique<platform::HeadlessSession>();
    const struct {
        const char* name;
        UINT style;
    } classes[] = {{"Recorder", 0}, {"RecorderDbl", CS_DBLCLKS}, {"RecorderSave", CS_SAVEBITS}};
    for (const auto& c : classes) {
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = Proc;
        wc.hInstance = session->Instance();
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = c.name;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
}

void UserTest::TearDown() {
    // Handlers capture the test body's locals, which are gone by now; the windows destroyed
    // below must not reach them.
    onMessage = nullptr;
    // Destroying the session's windows still sends messages to Proc, which dereferences `current`,
    // so that is cleared only afterwards.
    session.reset();
    current = nullptr;
}

HWND UserTest::Make(DWORD style, int x, int y, int w, int h, HWND parent, DWORD ex,
                    const char* cls) {
    return CreateWindowEx(ex, cls, "", style, (int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h,
                          parent, 0, session->Instance(), nullptr);
}

std::vector<UINT> UserTest::Messages(HWND hwnd) const {
    std::vector<UINT> out;
    for (const Seen& s : seen)
        if (hwnd == 0 || s.hwnd == hwnd)
            out.push_back(s.message);
    return out;
}

bool UserTest::Got(HWND hwnd, UINT message) const {
    return Count(hwnd, message) > 0;
}

// A window of 0 counts the message for every window, as in Messages.
int UserTest::Count(HWND hwnd, UINT message) const {
    int n = 0;
    for (const Seen& s : seen)
        if ((hwnd == 0 || s.hwnd == hwnd) && s.message == message)
            ++n;
    return n;
}

void UserTest::Input(platform::InputEvent e) {
    display().QueueInput(display().Now(), e);
    platform::TakeDisplayInput();
}

void UserTest::Key(uint16_t vk, bool down, bool alt, char ch) {
    platform::InputEvent e;
    e.kind = down ? platform::InputKind::KeyDown : platform::InputKind::KeyUp;
    e.vk = vk;
    e.alt = alt;
    e.ch = ch;
    Input(e);
}

void UserTest::Mouse(platform::InputKind kind, int x, int y, int button) {
    platform::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    Input(e);
}

void UserTest::Drain() {
    MSG msg;
    // WM_QUIT ends the loop undispatched but already removed, so a later retrieval will not see
    // that one again.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

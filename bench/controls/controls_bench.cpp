// The standard controls on a headless session, in the dialog font: one keystroke into an edit
// (sent straight to it, and taken from the display's input through the queue), and the
// repaint of each kind of control.
//
// "per_key" and "per_paint" are the times of one keystroke and one repaint; a suffix "u"
// reads as microseconds.
//
//     cmake --build build --target bench_controls && build/bench/controls/bench_controls
#include "harness/headless_session.h"
#include "platform/user/window_system.h"

#include <benchmark/benchmark.h>
#include <win16.h>

#include <cstdlib>

namespace {

struct Bench {
    platform::HeadlessSession session;
    HWND parent = 0;
    HFONT font = 0;

    Bench() {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = session.Instance();
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "BenchParent";
        if (!RegisterClass(&wc))
            std::abort();
        parent = CreateWindow("BenchParent", "", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, 0, 0,
                              session.Instance(), 0);
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        if (!parent || !font)
            std::abort();
        Settle();
    }
    ~Bench() { DeleteObject(font); }

    HWND Control(const char* cls, const char* text, DWORD style, int w, int h) {
        HWND c = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, (int16_t)w,
                              (int16_t)h, parent, (HMENU)1, session.Instance(), 0);
        if (!c)
            std::abort();
        SendMessage(c, WM_SETFONT, font, TRUE);
        Settle();
        return c;
    }
    void Settle() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
};

void PerCall(benchmark::State& state, const char* name, int callsPerIteration) {
    state.counters[name] =
        benchmark::Counter((double)(state.iterations() * callsPerIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A character and a backspace, so that the text stays as long as the password edits allow.
void BM_EditKeystrokeSent(benchmark::State& state) {
    Bench b;
    HWND edit = b.Control("EDIT", "password typed", WS_BORDER | ES_PASSWORD, 120, 20);
    SendMessage(edit, EM_LIMITTEXT, 20, 0);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
    for (auto _ : state) {
        SendMessage(edit, WM_CHAR, 'a', 0);
        SendMessage(edit, WM_CHAR, VK_BACK, 0);
    }
    PerCall(state, "per_key", 2);
}
BENCHMARK(BM_EditKeystrokeSent);

// The whole road of a key from the display: key down and up queued, taken, translated into a
// character and dispatched to the focused edit.
void BM_EditKeystrokeFromInput(benchmark::State& state) {
    Bench b;
    HWND edit = b.Control("EDIT", "password typed", WS_BORDER | ES_PASSWORD, 120, 20);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(-1, -1));
    platform::HeadlessDisplay& display = b.session.Display();
    auto key = [&](uint16_t vk, char ch) {
        platform::InputEvent e;
        e.vk = vk;
        e.ch = ch;
        e.kind = platform::InputKind::KeyDown;
        display.QueueInput(display.Now(), e);
        e.kind = platform::InputKind::KeyUp;
        display.QueueInput(display.Now(), e);
        platform::TakeDisplayInput();
        b.Settle();
    };
    for (auto _ : state) {
        key('A', 'a');
        key(VK_BACK, 8);
    }
    PerCall(state, "per_key", 2);
}
BENCHMARK(BM_EditKeystrokeFromInput);

void Repaint(benchmark::State& state, const char* cls, const char* text, DWORD style, int w,
             int h) {
    Bench b;
    HWND c = b.Control(cls, text, style, w, h);
    SendMessage(c, CB_ADDSTRING, 0, (LPARAM) "Narrow Sources");
    SendMessage(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    for (auto _ : state) {
        InvalidateRect(c, nullptr, TRUE);
        UpdateWindow(c);
    }
    PerCall(state, "per_paint", 1);
}
BENCHMARK_CAPTURE(Repaint, push_button, "BUTTON", "Set P&assword...", BS_DEFPUSHBUTTON, 116, 23);
BENCHMARK_CAPTURE(Repaint, check_box, "BUTTON", "Erase bac&kground", BS_AUTOCHECKBOX, 150, 20);
BENCHMARK_CAPTURE(Repaint, group_box, "BUTTON", "Pass&word Options", BS_GROUPBOX, 290, 52);
BENCHMARK_CAPTURE(Repaint, label, "STATIC", "The screen saver you are using is password-protected.",
                  SS_LEFT, 270, 58);
BENCHMARK_CAPTURE(Repaint, edit, "EDIT", "Grainfall", WS_BORDER, 120, 20);
BENCHMARK_CAPTURE(Repaint, combo_box, "COMBOBOX", "", CBS_DROPDOWNLIST, 105, 91);

} // namespace

// The dialog manager on a headless 640x480 session with the program's templates: painting a
// whole dialog (template 2003, the configuration dialog, as the preview shows it: frame,
// caption, face and every control) and one keystroke into an edit (template 2001's password
// edit: the key through the dialog's keyboard interface, the character, the edit's repaint).
//
// The counters "per_paint" and "per_key" are the time of one ("u": microseconds).
//
//     cmake --build build --target bench_dialogs && build/bench/user/bench_dialogs
#include "harness/headless_session.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/resources.h"
#include "platform/tovrik2/stand_in.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/window_system.h"
#include "resources/orvfal_resources.h"

#include <benchmark/benchmark.h>
#include <win16.h>

#include <cstdlib>

namespace {

// The preview's procedure: nothing filled in.
BOOL CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

void Dispatch(HWND dialog) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
}

HWND Show(platform::HeadlessSession& session, uint16_t id) {
    platform::BindModuleResources(session.Instance(), &OrvfalResources());
    platform::RegisterSpinControlClass();
    const platform::DialogTemplateData* t =
        platform::FindDialogTemplate(session.Instance(), MAKEINTRESOURCE(id));
    if (!t)
        std::abort();
    HWND dialog =
        platform::dialogs::CreateFromTemplate(session.Instance(), *t, 0, PlainProc, 0, true);
    if (!dialog)
        std::abort();
    Dispatch(dialog);
    return dialog;
}

// Everything of the dialog due for painting again: its frame now, its face and each control
// by their WM_PAINT.
void Invalidate(HWND dialog) {
    SendMessage(dialog, WM_NCPAINT, 1, 0);
    InvalidateRect(dialog, nullptr, TRUE);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        InvalidateRect(c, nullptr, TRUE);
}

void Counter(benchmark::State& state, const char* name, int64_t perIteration) {
    state.counters[name] =
        benchmark::Counter((double)(state.iterations() * perIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PaintConfigureDialog(benchmark::State& state) {
    platform::HeadlessSession session;
    HWND dialog = Show(session, 2003);
    for (auto _ : state) {
        Invalidate(dialog);
        Dispatch(dialog);
    }
    Counter(state, "per_paint", 1);
}
BENCHMARK(BM_PaintConfigureDialog);

void BM_KeystrokeIntoEdit(benchmark::State& state) {
    platform::HeadlessSession session;
    HWND dialog = Show(session, 2001);
    SetFocus(GetDlgItem(dialog, 107));
    auto key = [&](uint16_t vk, char ch) {
        platform::InputEvent e;
        e.kind = platform::InputKind::KeyDown;
        e.vk = vk;
        e.ch = ch;
        session.Display().QueueInput(session.Display().Now(), e);
        e.kind = platform::InputKind::KeyUp;
        e.ch = 0;
        session.Display().QueueInput(session.Display().Now(), e);
        platform::TakeDisplayInput();
        Dispatch(dialog);
    };
    // A character and its removal, so that the text stays the same length: two keystrokes.
    key('A', 'a');
    if (GetWindowTextLength(GetDlgItem(dialog, 107)) != 1)
        std::abort(); // the key did not reach the edit: nothing to measure
    key(VK_BACK, '\b');
    for (auto _ : state) {
        key('A', 'a');
        key(VK_BACK, '\b');
    }
    Counter(state, "per_key", 2);
}
BENCHMARK(BM_KeystrokeIntoEdit);

} // namespace

// Text in a dialog: TextOut of a label and DrawText of a wrapped paragraph in the 8-point dialog
// font, on a window DC of a 640x480 screen, glyphs already rendered (as on every repaint).
#include "platform/gdi/gdi_internal.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"

#include <benchmark/benchmark.h>

namespace {

// Times three kinds of dialog text on a screen DC, each benchmark building its own DialogText so
// that no DC or font is shared. The loops clear the screen's damage after each draw, so every
// iteration starts with none pending.
constexpr const char* kParagraph =
    "Choose how the sand looks: its density, its speed and its colour, for each of the four "
    "sands, and whether the sand falls on a black field or over the desktop. A password can "
    "protect the running saver.";

struct DialogText {
    platform::Platform platform;
    HDC dc = 0;
    HFONT font = 0;

    DialogText() {
        platform::InitScreen(640, 480);
        // The clip is given by its corners, so it is 360 pixels wide and 240 high.
        dc = platform::CreateScreenDC(100, 100, {{100, 100, 460, 340}});
        // A negative height asks for the character height without internal leading: 8 points at 96
        // dots an inch are 8 * 96 / 72, rounded to 11.
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        SelectObject(dc, font);
        SetBkColor(dc, RGB(192, 192, 192));
    }
};

void BM_TextOutDialogLabel(benchmark::State& state) {
    DialogText t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextOut(t.dc, 8, 8, "Narrow Sources", 14));
        platform::ClearScreenDamage();
    }
}
BENCHMARK(BM_TextOutDialogLabel)->Unit(benchmark::kMicrosecond);

void BM_DrawTextWrappedParagraph(benchmark::State& state) {
    DialogText t;
    for (auto _ : state) {
        // The 240-pixel width forces the paragraph to wrap.
        RECT r{8, 30, 248, 130};
        benchmark::DoNotOptimize(DrawText(t.dc, kParagraph, -1, &r, DT_WORDBREAK));
        platform::ClearScreenDamage();
    }
}
BENCHMARK(BM_DrawTextWrappedParagraph)->Unit(benchmark::kMicrosecond);

void BM_DrawTextMnemonicLabel(benchmark::State& state) {
    DialogText t;
    for (auto _ : state) {
        RECT r{8, 150, 108, 165};
        // DT_VCENTER takes effect only together with DT_SINGLELINE. The ampersand is not drawn: it
        // underlines the P.
        benchmark::DoNotOptimize(
            DrawText(t.dc, "Set &Password...", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
        platform::ClearScreenDamage();
    }
}
BENCHMARK(BM_DrawTextMnemonicLabel)->Unit(benchmark::kMicrosecond);

} // namespace

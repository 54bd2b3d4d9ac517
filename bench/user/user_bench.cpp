// The window system's hot paths for the saver, on a headless 1920x1080 session: the input test
// it makes between grains (a look for mouse, then keyboard, messages, leaving the queue as it
// is), and scattered SetPixel on a DC from GetDC of a full-screen window.
//
// The counters are times per call: "per_call" (one API call) and, for the input test,
// "per_test" (its two PeekMessage calls); a suffix "n" reads as nanoseconds.
//
//     cmake --build build --target bench_user && build/bench/user/bench_user
#include "harness/headless_session.h"
#include "platform/gdi/gdi_internal.h"

#include "bench/scattered_points.h"

#include <benchmark/benchmark.h>
#include <win16.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPixelsPerTick = 40000;

platform::HeadlessOptions FullHd() {
    platform::HeadlessOptions o;
    o.width = kWidth;
    o.height = kHeight;
    return o;
}

// A visible full-screen popup of a class that leaves everything to DefWindowProc.
HWND FullScreenWindow(platform::HeadlessSession& session) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = session.Instance();
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszClassName = "BenchWindow";
    if (!RegisterClass(&wc))
        std::abort();
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                            kHeight, 0, 0, session.Instance(), 0);
    if (!w)
        std::abort();
    // Creation's own messages (WM_PAINT, activation) are dealt with before measuring.
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    UpdateWindow(w);
    return w;
}

void SetTimeCounters(benchmark::State& state, int64_t callsPerIteration) {
    double calls = (double)(state.iterations() * callsPerIteration);
    state.counters["per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The saver's input test: any mouse message (WM_MOUSEFIRST..WM_MOUSELAST), then any key
// message (WM_KEYFIRST..WM_KEYLAST), each left in the queue. `unrelated` posted messages
// outside both ranges wait in the queue first.
void InputTest(benchmark::State& state) {
    platform::HeadlessSession session(FullHd());
    HWND w = FullScreenWindow(session);
    const int unrelated = (int)state.range(0);
    for (int i = 0; i < unrelated; ++i)
        if (!PostMessage(w, WM_USER + (UINT)(i % 16), (WPARAM)i, 0))
            std::abort();
    MSG m;
    int64_t found = 0;
    for (auto _ : state) {
        found += PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD);
        found += PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
        benchmark::DoNotOptimize(m);
    }
    // Nothing of the ranges was ever there; a hit would mean the benchmark measured another path.
    if (found != 0)
        state.SkipWithError("an input message was found in a queue without input");
    SetTimeCounters(state, 2);
    state.counters["per_test"] = benchmark::Counter(
        (double)state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(InputTest)->Arg(0)->Arg(8)->Arg(64)->ArgName("unrelated");

// One DC for the whole run, as the saver holds it for a tick. The screen's damage is cleared
// after each tick as the window system's present would.
void SetPixelOnWindowDC(benchmark::State& state) {
    platform::HeadlessSession session(FullHd());
    HWND w = FullScreenWindow(session);
    std::vector<BenchPoint> points = ScatteredPoints(kPixelsPerTick, kWidth, kHeight);
    HDC dc = GetDC(w);
    if (!dc)
        std::abort();
    const COLORREF colour = RGB(200, 180, 40);
    for (auto _ : state) {
        for (const BenchPoint& p : points)
            benchmark::DoNotOptimize(SetPixel(dc, p.x, p.y, colour));
        platform::ClearScreenDamage();
    }
    ReleaseDC(w, dc);
    SetTimeCounters(state, kPixelsPerTick);
}
BENCHMARK(SetPixelOnWindowDC);

// A DC fetched and released around every tick of pixels.
void GetDCSetPixelReleaseDC(benchmark::State& state) {
    platform::HeadlessSession session(FullHd());
    HWND w = FullScreenWindow(session);
    std::vector<BenchPoint> points = ScatteredPoints(kPixelsPerTick, kWidth, kHeight);
    const COLORREF colour = RGB(40, 180, 200);
    for (auto _ : state) {
        HDC dc = GetDC(w);
        for (const BenchPoint& p : points)
            benchmark::DoNotOptimize(SetPixel(dc, p.x, p.y, colour));
        ReleaseDC(w, dc);
        platform::ClearScreenDamage();
    }
    SetTimeCounters(state, kPixelsPerTick);
}
BENCHMARK(GetDCSetPixelReleaseDC);

// GetDC and ReleaseDC alone, for the cost of the pair.
void GetDCReleaseDC(benchmark::State& state) {
    platform::HeadlessSession session(FullHd());
    HWND w = FullScreenWindow(session);
    for (auto _ : state) {
        HDC dc = GetDC(w);
        benchmark::DoNotOptimize(dc);
        ReleaseDC(w, dc);
    }
    SetTimeCounters(state, 2);
}
BENCHMARK(GetDCReleaseDC);

} // namespace

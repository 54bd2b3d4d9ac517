// The saver's drawing on a 1920x1080 screen: scattered SetPixel on a window DC, single-pixel
// restores, a whole tick of both on a black field and over a picture, and full-screen copies
// and fills.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen.h"
#include "platform/session/platform.h"
#include "win16/gdi.h"

#include "bench/scattered_points.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sys/mman.h>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPixelsPerTick = 40000;

// On the current platform, which each benchmark makes afresh.
HDC FreshScreen(const std::vector<platform::DamageRect>& clip) {
    platform::InitScreen(kWidth, kHeight);
    return platform::CreateScreenDC(0, 0, clip);
}

// The window system clears the damage after each present; so does every iteration here.
void SetPixelTick(benchmark::State& state, const std::vector<platform::DamageRect>& clip) {
    platform::Platform platform;
    HDC dc = FreshScreen(clip);
    std::vector<BenchPoint> points = ScatteredPoints(kPixelsPerTick, kWidth, kHeight);
    COLORREF colour = RGB(200, 180, 40);
    for (auto _ : state) {
        for (const BenchPoint& p : points)
            benchmark::DoNotOptimize(SetPixel(dc, p.x, p.y, colour));
        platform::ClearScreenDamage();
    }
    state.SetItemsProcessed(state.iterations() * kPixelsPerTick);
}

void BM_SetPixelWindowDC(benchmark::State& state) {
    SetPixelTick(state, {{0, 0, kWidth, kHeight}});
}
BENCHMARK(BM_SetPixelWindowDC);

// A window partly covered by another: three visible rectangles.
void BM_SetPixelWindowDCThreeClipRects(benchmark::State& state) {
    SetPixelTick(state, {{0, 0, kWidth, 300}, {0, 300, 800, 700}, {0, 700, kWidth, kHeight}});
}
BENCHMARK(BM_SetPixelWindowDCThreeClipRects);

void BM_RestorePixelPatBlt(benchmark::State& state) {
    platform::Platform platform;
    HDC dc = FreshScreen({{0, 0, kWidth, kHeight}});
    std::vector<BenchPoint> points = ScatteredPoints(kPixelsPerTick, kWidth, kHeight);
    for (auto _ : state) {
        for (const BenchPoint& p : points)
            benchmark::DoNotOptimize(PatBlt(dc, p.x, p.y, 1, 1, BLACKNESS));
        platform::ClearScreenDamage();
    }
    state.SetItemsProcessed(state.iterations() * kPixelsPerTick);
}
BENCHMARK(BM_RestorePixelPatBlt);

struct Snapshot {
    HDC window, memory;
};

Snapshot MakeSnapshot() {
    Snapshot s;
    s.window = FreshScreen({{0, 0, kWidth, kHeight}});
    s.memory = CreateCompatibleDC(s.window);
    SelectObject(s.memory, CreateCompatibleBitmap(s.window, kWidth, kHeight));
    BitBlt(s.memory, 0, 0, kWidth, kHeight, s.window, 0, 0, SRCCOPY);
    return s;
}

void BM_RestorePixelBitBlt(benchmark::State& state) {
    platform::Platform platform;
    Snapshot s = MakeSnapshot();
    std::vector<BenchPoint> points = ScatteredPoints(kPixelsPerTick, kWidth, kHeight);
    for (auto _ : state) {
        for (const BenchPoint& p : points)
            benchmark::DoNotOptimize(BitBlt(s.window, p.x, p.y, 1, 1, s.memory, p.x, p.y, SRCCOPY));
        platform::ClearScreenDamage();
    }
    state.SetItemsProcessed(state.iterations() * kPixelsPerTick);
}
BENCHMARK(BM_RestorePixelBitBlt);

void BM_FullScreenBitBltToWindow(benchmark::State& state) {
    platform::Platform platform;
    Snapshot s = MakeSnapshot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitBlt(s.window, 0, 0, kWidth, kHeight, s.memory, 0, 0, SRCCOPY));
        platform::ClearScreenDamage();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FullScreenBitBltToWindow)->Unit(benchmark::kMicrosecond);

void BM_FullScreenBitBltSnapshot(benchmark::State& state) {
    platform::Platform platform;
    Snapshot s = MakeSnapshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(BitBlt(s.memory, 0, 0, kWidth, kHeight, s.window, 0, 0, SRCCOPY));
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FullScreenBitBltSnapshot)->Unit(benchmark::kMicrosecond);

void BM_FullScreenPatBlt(benchmark::State& state) {
    platform::Platform platform;
    HDC dc = FreshScreen({{0, 0, kWidth, kHeight}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(PatBlt(dc, 0, 0, kWidth, kHeight, BLACKNESS));
        platform::ClearScreenDamage();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_FullScreenPatBlt)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The four colours the ticks' grains are plotted in.
constexpr COLORREF kGrainColours[4] = {RGB(200, 180, 40), RGB(220, 120, 30), RGB(240, 200, 90),
                                       RGB(160, 120, 20)};

// The end of a tick: the damage is taken as a Present takes it, then, untimed, an 8 MB sweep
// evicts the caches, as the 25 ms between a saver's ticks do.
void EndTick(benchmark::State& state, std::vector<uint32_t>& sweep) {
    benchmark::DoNotOptimize(platform::ScreenDamage());
    platform::ClearScreenDamage();
    state.PauseTiming();
    for (size_t i = 0; i < sweep.size(); i += 16)
        sweep[i] += 1;
    benchmark::ClobberMemory();
    state.ResumeTiming();
}

} // namespace

namespace {

// The sand's tick on a black field: every grain restores the pixel it was on and plots the one
// it falls to, the grains of four sands in their four colours; then the damage goes out as after
// a Present. Between ticks an 8 MB sweep evicts the caches, as the 25 ms between a saver's ticks
// do, so that the frame and what the pass keeps beside it pay for their misses as in the saver.
void BM_BlackFieldTick(benchmark::State& state) {
    platform::Platform platform;
    HDC dc = FreshScreen({{0, 0, kWidth, kHeight}});
    constexpr int kGrains = 10000, kSpeed = 5;
    std::vector<BenchPoint> grains = ScatteredPoints(kGrains, kWidth, kHeight);
    std::vector<uint32_t> sweep((size_t)8 << 18);
    for (auto _ : state) {
        for (int i = 0; i < kGrains; ++i) {
            BenchPoint& g = grains[(size_t)i];
            PatBlt(dc, g.x, g.y, 1, 1, BLACKNESS);
            g.y = (int16_t)((g.y + kSpeed) % kHeight);
            SetPixel(dc, g.x, g.y, kGrainColours[i * 4 / kGrains]);
        }
        EndTick(state, sweep);
    }
    state.SetItemsProcessed(state.iterations() * kGrains * 2);
}
BENCHMARK(BM_BlackFieldTick)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The sand's tick over a picture of thousands of colours, as over a desktop: every grain
// restores its pixel from a snapshot bitmap of the picture (BitBlt) and plots the one it falls
// to. Argument 1 puts the frame in shared memory on small pages, as the X11 display lends it;
// 0 keeps it in the program's own memory. The caches are evicted between ticks, as in
// BM_BlackFieldTick.
void BM_PictureTick(benchmark::State& state) {
    platform::Platform platform;
    HDC window = FreshScreen({{0, 0, kWidth, kHeight}});
    platform::FrameBuffer& f = platform::ScreenFrame();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            f.pixels[(size_t)y * f.stride + x] = (uint32_t)(x * 7 + y * 131) * 2654435761u >> 8;
    HDC memory = CreateCompatibleDC(window);
    HGDIOBJ displaced = SelectObject(memory, CreateCompatibleBitmap(window, kWidth, kHeight));
    BitBlt(memory, 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
    const size_t bytes = (size_t)kWidth * kHeight * 4;
    void* lent = MAP_FAILED;
    if (state.range(0) == 1) {
        lent = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (lent == MAP_FAILED) {
            state.SkipWithError("no shared memory");
            return;
        }
        platform::CurrentScreen().MoveInto(static_cast<uint32_t*>(lent));
    }
    platform::ClearScreenDamage();
    constexpr int kGrains = 10000, kSpeed = 5;
    std::vector<BenchPoint> grains = ScatteredPoints(kGrains, kWidth, kHeight);
    std::vector<uint32_t> sweep((size_t)8 << 18);
    for (auto _ : state) {
        for (int i = 0; i < kGrains; ++i) {
            BenchPoint& g = grains[(size_t)i];
            BitBlt(window, g.x, g.y, 1, 1, memory, g.x, g.y, SRCCOPY);
            g.y = (int16_t)((g.y + kSpeed) % kHeight);
            SetPixel(window, g.x, g.y, kGrainColours[i * 4 / kGrains]);
        }
        EndTick(state, sweep);
    }
    state.SetItemsProcessed(state.iterations() * kGrains * 2);
    platform::ReturnLentScreen();
    if (lent != MAP_FAILED)
        munmap(lent, bytes);
    DeleteObject(SelectObject(memory, displaced));
    DeleteDC(memory);
}
BENCHMARK(BM_PictureTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

// Cost of one tick of the sand world at the heaviest load: four sands of density 25.
// The counter ns_per_grain_step divides the tick's time by the grains stepped in it (10000 per
// tick: no input ever waits). Run:  build/bench/sand/bench_sand
// The image surfaces live in global memory, which puts blocks of 2 MB and more on huge pages
// where the host allows (at 1920x1080 the image's 4 KB pages far outnumber the TLB). Both keep
// 4 bytes a pixel where the grains draw: a COLORREF on black, a tagged cell over the picture
// (sand/tagged_cells.h), so a grain at speed 10 moves 40 bytes a tick down its column.
#include "harness/image_surface.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

BOOL NoInput(LPVOID) {
    return FALSE;
}

void SetUpWorld(WORD speed, WORD cx, WORD cy) {
    ResetSandWorld();
    SaverSettings = SaverSettingsRecord{};
    for (int s = 0; s < SAND_COUNT; ++s) {
        SaverSettings.density[s] = 25;
        SaverSettings.speed[s] = speed;
        SaverSettings.color[s] = RGB(200, 40 * s, 255 - 40 * s);
    }
    SaverSettings.eraseBackground = 1;
    SaverSettings.style = Random;
    SeedSaverRandom(0x1234);
    AllocateSandWorld(SandWorldSetup{cx, cy, nullptr, nullptr});
    PlaceInitialGrains();
}

// args: speed, cx, cy, surface: 0 draws nothing, 1 image on black, 2 image over a picture

void BM_AdvanceSandWorld(benchmark::State& state) {
    const WORD speed = static_cast<WORD>(state.range(0));
    const WORD cx = static_cast<WORD>(state.range(1));
    const WORD cy = static_cast<WORD>(state.range(2));
    platform::Platform platform; // the world's blocks and the surfaces' are its own
    SetUpWorld(speed, cx, cy);
    std::vector<COLORREF> picture(static_cast<size_t>(cx) * cy);
    for (size_t k = 0; k < picture.size(); ++k)
        picture[k] = static_cast<COLORREF>(k * 2654435761u) & 0xFFFFFF;
    ImageSurface black(cx, cy);
    ImageSurface overPicture(cx, cy, picture.data());
    NullSurface none;
    DrawingSurface* surfaces[] = {&none, &black, &overPicture};
    DrawingSurface& surface = *surfaces[state.range(3)];
    if (!black.IsReady() || !overPicture.IsReady()) {
        state.SkipWithError("no memory for the image surfaces");
        ResetSandWorld();
        return;
    }
    // Let the piles build up first, so the ticks measured include landings and slides.
    for (int k = 0; k < 200; ++k)
        AdvanceSandWorld(surface, NoInput, nullptr);
    unsigned allocsBefore = platform::CallCount("GlobalAlloc");
    const auto start = std::chrono::steady_clock::now();
    double resets = 0;
    for (auto _ : state) {
        AdvanceSandWorld(surface, NoInput, nullptr);
        resets += SandWorld.resetPending ? 1 : 0;
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    if (platform::CallCount("GlobalAlloc") != allocsBefore)
        state.SkipWithError("the tick allocated memory");
    const double steps = static_cast<double>(state.iterations()) * 4 * 2500;
    state.counters["ns_per_grain_step"] = elapsed.count() / steps;
    // Each reset restores the whole field on the next tick.
    state.counters["resets_per_1000_ticks"] = 1000 * resets / state.iterations();
    const char* labels[] = {"null", "image", "image over picture"};
    state.SetLabel(labels[state.range(3)]);
    ResetSandWorld(); // the surfaces free their own blocks
}

BENCHMARK(BM_AdvanceSandWorld)
    ->ArgNames({"speed", "cx", "cy", "surface"})
    ->ArgsProduct({{1, 10}, {640}, {480}, {1, 0, 2}})
    ->ArgsProduct({{1, 10}, {1920}, {1080}, {1, 0, 2}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

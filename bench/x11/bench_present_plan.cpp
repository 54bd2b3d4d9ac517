// Planning one Present of the sand's traffic on a 1920x1080 screen: 10000 grains that each
// restore the pixel they leave and plot the one below, so 20000 damage points a tick, on a
// black field (a handful of colours) and over a picture (a colour per restored pixel). The
// ReadBack variant drops the recorded values, so the colours are read from the screen.
#include "platform/display/present_plan.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kGrains = 10000;

struct Scene {
    std::vector<uint32_t> pixels;
    platform::Damage damage;
};

Scene MakeScene(bool picture) {
    Scene s;
    s.pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    if (picture) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                s.pixels[static_cast<size_t>(y) * kWidth + x] =
                    static_cast<uint32_t>((x * 7) << 16 | (y * 3) << 8 | ((x + y) & 0xFF)) &
                    0xFFFFFFu;
    }
    const std::vector<uint32_t> field = s.pixels;
    const uint32_t sandColours[4] = {0xE0C060, 0xC0A040, 0xA08020, 0x806010};
    uint32_t state = 12345;
    for (int g = 0; g < kGrains; ++g) {
        state = state * 214013u + 2531011u;
        uint32_t x = (state >> 8) % kWidth;
        state = state * 214013u + 2531011u;
        uint32_t y = (state >> 8) % (kHeight - 1);
        uint32_t from = y * kWidth + x, to = from + kWidth;
        // Restored to the field's (or picture's) colour, then the grain plotted below; each
        // point with the value it was given, as GDI records them.
        s.pixels[from] = field[from];
        s.damage.points.push_back(from);
        s.damage.values.push_back(field[from]);
        s.pixels[to] = sandColours[g & 3];
        s.damage.points.push_back(to);
        s.damage.values.push_back(sandColours[g & 3]);
    }
    return s;
}

void PlanTick(benchmark::State& state, bool picture, platform::PresentMethod method,
              bool values = true) {
    Scene scene = MakeScene(picture);
    if (!values)
        scene.damage.values.clear();
    platform::FrameBuffer screen{kWidth, kHeight, kWidth, scene.pixels.data()};
    platform::PresentPlanner planner(16, picture ? 4096 : 64);
    platform::PresentPlan plan;
    for (auto _ : state) {
        planner.Plan(screen, scene.damage, method, &plan);
        benchmark::DoNotOptimize(plan.groupCount);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.damage.points.size()));
}

void BM_PlanPointsBlackField(benchmark::State& state) {
    PlanTick(state, false, platform::PresentMethod::Points);
}
BENCHMARK(BM_PlanPointsBlackField)->Unit(benchmark::kMicrosecond);

void BM_PlanPointsBlackFieldReadBack(benchmark::State& state) {
    PlanTick(state, false, platform::PresentMethod::Points, false);
}
BENCHMARK(BM_PlanPointsBlackFieldReadBack)->Unit(benchmark::kMicrosecond);

void BM_PlanPointsOverPicture(benchmark::State& state) {
    PlanTick(state, true, platform::PresentMethod::Points);
}
BENCHMARK(BM_PlanPointsOverPicture)->Unit(benchmark::kMicrosecond);

void BM_PlanTilesOverPicture(benchmark::State& state) {
    PlanTick(state, true, platform::PresentMethod::Tiles);
}
BENCHMARK(BM_PlanTilesOverPicture)->Unit(benchmark::kMicrosecond);

} // namespace

// A fresh sand world per test, a surface that records what is drawn, and a way to steer the
// next draws of the random generator.
#pragma once

#include "platform/kernel/faults.h"
#include "platform/session/platform.h"
#include "sand/drawing_surface.h"
#include "sand/grain_physics.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

struct DrawOp {
    enum Kind { Plot, Restore, Field } kind;
    SHORT x = 0;
    SHORT y = 0;
    COLORREF colour = 0;
    bool operator==(const DrawOp&) const = default;
};

inline DrawOp PlotOp(SHORT x, SHORT y, COLORREF c) {
    return {DrawOp::Plot, x, y, c};
}
inline DrawOp RestoreOp(SHORT x, SHORT y) {
    return {DrawOp::Restore, x, y, 0};
}
inline DrawOp FieldOp() {
    return {DrawOp::Field, 0, 0, 0};
}

inline std::ostream& operator<<(std::ostream& os, const DrawOp& op) {
    const char* names[] = {"Plot", "Restore", "Field"};
    return os << names[op.kind] << "(" << op.x << "," << op.y << "," << op.colour << ")";
}

class RecordingSurface final : public DrawingSurface {
  public:
    void PlotPixel(SHORT x, SHORT y, COLORREF c) override { ops.push_back(PlotOp(x, y, c)); }
    void RestorePixel(SHORT x, SHORT y) override { ops.push_back(RestoreOp(x, y)); }
    void RestoreField() override { ops.push_back(FieldOp()); }
    std::vector<DrawOp> ops;
};

// Colours that tell the sands apart in recorded draws.
inline COLORREF SandColour(int s) {
    return RGB(10 + s, 20 + s, 30 + s);
}

class SandTest : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    platform::Platform platform;

    static void Fresh() {
        ResetSandWorld();
        platform::ResetFaults();
        ResetSaverRandom();
        SaverSettings = SaverSettingsRecord{};
    }

    // Densities per sand, one speed for all, a pattern; colours from SandColour.
    static void Configure(std::vector<WORD> densities, WORD speed, WORD style = Random) {
        for (int s = 0; s < SAND_COUNT; ++s) {
            SaverSettings.density[s] = densities[s];
            SaverSettings.speed[s] = speed;
            SaverSettings.color[s] = SandColour(s);
        }
        SaverSettings.eraseBackground = 1;
        SaverSettings.style = style;
    }

    static BOOL MakeWorld(WORD cx, WORD cy, WORD seed = 1, SandSnapshotHook clear = nullptr,
                          SandSnapshotHook release = nullptr) {
        SeedSaverRandom(seed);
        return AllocateSandWorld(SandWorldSetup{cx, cy, clear, release});
    }

    static Grain& GrainAt(WORD s, WORD i) { return SandWorld.streams[s].grains[i]; }

    // Sets the generator so that its next value is congruent to r modulo m.
    static void NextRandomIs(WORD r, WORD m) {
        for (DWORD state = 0;; ++state) {
            SaverRandomState = state;
            if (SaverRandom() % m == r) {
                SaverRandomState = state;
                return;
            }
        }
    }

    // How many values the generator has produced going from state `from` to state `to`.
    static unsigned DrawsBetween(DWORD from, DWORD to) {
        DWORD saved = SaverRandomState;
        SaverRandomState = from;
        unsigned n = 0;
        while (SaverRandomState != to && n < 1000000) {
            SaverRandom();
            ++n;
        }
        SaverRandomState = saved;
        return n;
    }
};

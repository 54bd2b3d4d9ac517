// The world against a plain model of its rules, written out step by step in ordinary 16-bit
// arithmetic: every tick must draw the same operations in the same order and leave the same
// grains, sources and column tops. A small, short screen makes landings, slides at both edges,
// resets and scatters all happen within the run.
#include "tests/sand/sand_fixture.h"

#include <cstdint>

namespace {

// Coordinates are 16 bits wide so that sums wrap as the world's do.
struct ModelGrain {
    int16_t x;
    int16_t y;
};

// A sand has density sources and 100 grains for each of them. The speed must be at least 1 if the
// sand has grains, since Respawn divides by it.
struct ModelSand {
    uint16_t density;
    int16_t speed;
    COLORREF colour;
    std::vector<uint16_t> sources;
    std::vector<ModelGrain> grains;
};

// The constructor does what MakeWorld and PlaceInitialGrains do together, and each Tick matches
// one AdvanceSandWorld. Everything random comes from Next, so the model stays in step only while
// it draws the same number of values in the same order as the world; moving, adding or skipping
// one draw changes all that follows.
class Model {
  public:
    // Reads densities, speeds and colours from SaverSettings, so the settings must be filled in
    // before a Model is built.
    Model(uint16_t cx, uint16_t cy, uint16_t style, uint16_t seed)
        : cx_(cx), cy_(cy), style_(style) {
        state_ = seed;
        for (int s = 0; s < SAND_COUNT; ++s) {
            ModelSand& m = sands_[s];
            m.density = SaverSettings.density[s];
            m.speed = static_cast<int16_t>(SaverSettings.speed[s]);
            m.colour = SaverSettings.color[s];
            m.sources.assign(m.density, 0);
            // Row 0 makes the first Respawn place the grain anywhere in the air instead of above
            // the top edge.
            m.grains.assign(static_cast<size_t>(m.density) * 100, ModelGrain{0, 0});
        }
        Scatter();
        // An empty column has its top at cy, one past the last row, so the first grain to land
        // there rests on row cy - 1.
        tops_.assign(cx_, static_cast<int16_t>(cy_));
        // Grain 0 of each sand is placed first, then grain 1 of each, and so on. Going sand by
        // sand would hand the random values to different grains.
        size_t n = Largest();
        for (size_t i = 0; i < n; ++i)
            for (int s = 0; s < SAND_COUNT; ++s)
                if (i < sands_[s].grains.size())
                    Respawn(s, i);
    }

    void Tick(std::vector<DrawOp>& ops) {
        ops_ = &ops;
        if (reset_) {
            // A reset asked for in one tick is carried out at the start of the next, before any
            // grain moves.
            ops.push_back(FieldOp());
            tops_.assign(cx_, static_cast<int16_t>(cy_));
            reset_ = false;
        }
        for (ModelSand& m : sands_)
            for (uint16_t& src : m.sources) {
                // Each source drifts by -1, 0 or 1. From column 0, a step of -1 becomes 65535 in
                // 16 bits, fails the range check and leaves the source where it was; the draw is
                // used up all the same.
                const int d = static_cast<int>(Next() % 3) - 1;
                const uint16_t moved = static_cast<uint16_t>(src + d);
                if (moved < cx_)
                    src = moved;
            }
        // Tick 1 sees a count of 0 and tick 501 sees 500, so sources are scattered anew every 501
        // ticks.
        if (ticks_ >= 500) {
            Scatter();
            ticks_ = 0;
        } else {
            ++ticks_;
        }
        const size_t n = Largest();
        for (size_t i = 0; i < n; ++i)
            for (int s = 0; s < SAND_COUNT; ++s) {
                if (i >= sands_[s].grains.size())
                    continue;
                ModelGrain& g = sands_[s].grains[i];
                // If the column top has risen to or past this row, the cell now belongs to the
                // pile, and erasing it would leave a hole.
                if (g.y < tops_[g.x])
                    ops.push_back(RestoreOp(g.x, g.y));
                // A landing records its own operations inside Step, so only a grain still falling
                // is plotted here.
                if (!Step(s, i))
                    ops.push_back(PlotOp(g.x, g.y, sands_[s].colour));
            }
    }

    const ModelSand& Sand(int s) const { return sands_[s]; }
    const std::vector<int16_t>& Tops() const { return tops_; }
    bool ResetPending() const { return reset_; }

  private:
    // Returns bits 16 to 30 of the state, a value from 0 to 32767.
    uint16_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<uint16_t>((state_ >> 16) & 0x7FFF);
    }

    size_t Largest() const {
        size_t n = 0;
        for (const ModelSand& m : sands_)
            n = std::max(n, m.grains.size());
        return n;
    }

    void Scatter() {
        for (ModelSand& m : sands_)
            for (uint16_t& src : m.sources)
                src = static_cast<uint16_t>(Next() % cx_);
    }

    // Called once x has taken the landed grain, so the + 1 gives back its earlier top: 100 became
    // 99, and a neighbour at 101 is lower while one at 100 is not. Compared as unsigned, a top of
    // -5 counts as 65531, very low.
    bool Lower(uint16_t n, uint16_t x) const {
        return static_cast<uint16_t>(tops_[n]) > static_cast<uint16_t>(tops_[x] + 1);
    }

    // Returns false while the grain falls. On landing it raises the top, plots, checks for a reset
    // and draws the coin, in that order, then either slides the grain or has it reborn.
    bool Step(int s, size_t i) {
        ModelSand& m = sands_[s];
        ModelGrain& g = m.grains[i];
        g.y = static_cast<int16_t>(g.y + m.speed);
        const uint16_t x = static_cast<uint16_t>(g.x);
        const int16_t t = tops_[x];
        if (g.y < t)
            return false;
        g.y = static_cast<int16_t>(t - 1);
        tops_[x] = g.y;
        ops_->push_back(PlotOp(g.x, g.y, m.colour));
        // At a height of 30 the limit is 60 / 3 = 20, so a new top of 19 asks for a reset and 20
        // does not.
        if (static_cast<uint16_t>(tops_[x]) < static_cast<uint16_t>(2 * cy_) / 3)
            reset_ = true;
        // Drawn on every landing, even with a single column where no slide is possible, to keep
        // the random sequence aligned.
        const uint16_t coin = Next() % 2;
        int target = -1;
        const uint16_t last = static_cast<uint16_t>(cx_ - 1);
        if (coin == 1) {
            if (x > 0 && Lower(x - 1, x))
                target = x - 1;
            else if (x < last && Lower(x + 1, x))
                target = x + 1;
        } else if (x < last) {
            if (Lower(x + 1, x))
                target = x + 1;
            else if (x > 0 && Lower(x - 1, x))
                target = x - 1;
        }
        if (target >= 0) {
            // The grain leaves the column, so its top goes back to t before the cell is restored.
            tops_[x] = static_cast<int16_t>(tops_[x] + 1);
            if (g.y < tops_[x])
                ops_->push_back(RestoreOp(g.x, g.y));
            // The row is kept: the grain goes on falling from here in the next tick, with no
            // rebirth and no further draw.
            g.x = static_cast<int16_t>(target);
            ops_->push_back(PlotOp(g.x, g.y, m.colour));
            return true;
        }
        Respawn(s, i);
        return true;
    }

    // Takes one draw per step, odd for -1 and even for +1, and adds up in 16 bits.
    int16_t Walk(int16_t base, int steps) {
        int16_t sum = 0;
        for (int k = 0; k < steps; ++k)
            sum = static_cast<int16_t>(sum + (Next() % 2 == 1 ? -1 : 1));
        return static_cast<int16_t>(base + sum);
    }

    // Draws the row first, then the source index and the offset, and last a replacement column if
    // one is needed. The Random style goes straight to a column without drawing a source.
    void Respawn(int s, size_t i) {
        ModelSand& m = sands_[s];
        ModelGrain& g = m.grains[i];
        // With speed 3, a grain that landed below row 0 restarts at -1, -2 or -3. One at row 0 or
        // above gets any row from 0 to cy - 1.
        if (g.y > 0)
            g.y = static_cast<int16_t>(-1 - static_cast<int>(Next() % m.speed));
        else
            g.y = static_cast<int16_t>(Next() % cy_);
        int16_t x;
        if (style_ == Random) {
            x = static_cast<int16_t>(Next() % cx_);
        } else {
            const int16_t b = static_cast<int16_t>(m.sources[Next() % m.density]);
            switch (style_) {
            case Bands: x = static_cast<int16_t>(b + Next() % 30); break;
            case Streams: x = static_cast<int16_t>(b + Next() % 3); break;
            case NarrowSources: x = Walk(b, 30); break;
            default: x = Walk(b, 50); break;
            }
        }
        // As unsigned, -3 becomes 65533, so one comparison catches columns past either edge. The
        // extra draw happens only then.
        if (static_cast<uint16_t>(x) >= cx_)
            x = static_cast<int16_t>(Next() % cx_);
        g.x = x;
    }

    uint16_t cx_;
    uint16_t cy_;
    uint16_t style_;
    uint32_t state_ = 0;
    ModelSand sands_[SAND_COUNT];
    std::vector<int16_t> tops_;
    uint16_t ticks_ = 0;
    bool reset_ = false;
    // Borrowed from the caller of Tick, so that Step can append to the same list; it is set anew
    // in each tick.
    std::vector<DrawOp>* ops_ = nullptr;
};

class ReferenceModelTest : public SandTest {};

struct ModelCase {
    const char* name;
    WORD cx;
    WORD cy;
    WORD densities[SAND_COUNT];
    WORD speeds[SAND_COUNT];
};

TEST_F(ReferenceModelTest, EveryTickDrawsWhatTheRulesSay) {
    const ModelCase cases[] = {
        {"narrow, short screen, mixed sands", 37, 30, {3, 0, 2, 1}, {1, 4, 7, 10}},
        {"one column", 1, 24, {1, 1, 0, 0}, {3, 10, 5, 5}},
        {"wide and short, heavy", 90, 12, {12, 0, 0, 4}, {10, 1, 1, 2}},
    };
    const int kTicks = 1005; // past the scatters of ticks 501 and 1002
    for (const ModelCase& c : cases) {
        for (WORD style = Random; style <= WideSources; ++style) {
            SCOPED_TRACE(testing::Message() << c.name << ", style " << style);
            Fresh();
            for (int s = 0; s < SAND_COUNT; ++s) {
                SaverSettings.density[s] = c.densities[s];
                SaverSettings.speed[s] = c.speeds[s];
                SaverSettings.color[s] = SandColour(s);
            }
            SaverSettings.eraseBackground = 1;
            SaverSettings.style = style;
            const WORD seed = static_cast<WORD>(1000 + style);
            ASSERT_TRUE(MakeWorld(c.cx, c.cy, seed));
            PlaceInitialGrains();
            // Built from the settings and seed the world was given, so both start from the same
            // random state.
            Model model(c.cx, c.cy, style, seed);

            RecordingSurface surface;
            std::vector<DrawOp> expected;
            int resets = 0, slides = 0;
            for (int tick = 1; tick <= kTicks; ++tick) {
                surface.ops.clear();
                expected.clear();
                AdvanceSandWorld(surface, nullptr, nullptr);
                model.Tick(expected);
                // Stops at the first difference, because once the two runs part every later tick
                // would differ too.
                ASSERT_EQ(surface.ops, expected) << "tick " << tick;
                resets += !expected.empty() && expected.front() == FieldOp();
                // A restore followed by a plot in the same row but another column is a slide. A
                // falling grain's pair stays in one column, so it is not counted.
                for (size_t k = 1; k < expected.size(); ++k)
                    slides += expected[k - 1].kind == DrawOp::Restore &&
                              expected[k].kind == DrawOp::Plot &&
                              expected[k - 1].y == expected[k].y &&
                              expected[k - 1].x != expected[k].x;
                ASSERT_EQ(SandWorld.resetPending != 0, model.ResetPending()) << "tick " << tick;
            }
            for (int s = 0; s < SAND_COUNT; ++s) {
                const ModelSand& m = model.Sand(s);
                ASSERT_EQ(SandWorld.streams[s].grainCount, m.grains.size());
                for (size_t j = 0; j < m.sources.size(); ++j)
                    EXPECT_EQ(SandWorld.streams[s].sources[j], m.sources[j]) << "source " << j;
                for (size_t i = 0; i < m.grains.size(); ++i) {
                    EXPECT_EQ(SandWorld.streams[s].grains[i].x, m.grains[i].x) << "grain " << i;
                    EXPECT_EQ(SandWorld.streams[s].grains[i].y, m.grains[i].y) << "grain " << i;
                }
            }
            for (WORD x = 0; x < c.cx; ++x)
                EXPECT_EQ(SandWorld.ColumnTops[x], model.Tops()[x]) << "column " << x;
            // The run really went through the paths that matter.
            EXPECT_GT(resets, 0);
            // A single column has no neighbour to slide to.
            if (c.cx > 1) {
                EXPECT_GT(slides, 0);
            }
        }
    }
}

} // namespace

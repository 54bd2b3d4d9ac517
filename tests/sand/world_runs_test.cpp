// Whole runs of the world: the same seed gives the same pixels, each pattern pours where its
// rule says, and a tick allocates nothing.
#include "harness/image_surface.h"
#include "tests/sand/sand_fixture.h"

#include <functional>

namespace {

class WorldRunTest : public SandTest {};

// Draws through an image surface's operations only, hiding its pixel buffer.
class OperationsOnly final : public DrawingSurface {
  public:
    // Keeps a reference, so the image must outlive this object. GetPixelBuffer is not overridden,
    // which leaves the world nothing but the three operations to draw with.
    explicit OperationsOnly(ImageSurface& image) : image_(image) {}
    void PlotPixel(SHORT x, SHORT y, COLORREF c) override { image_.PlotPixel(x, y, c); }
    void RestorePixel(SHORT x, SHORT y) override { image_.RestorePixel(x, y); }
    void RestoreField() override { image_.RestoreField(); }

  private:
    ImageSurface& image_;
};

const WORD kCx = 320, kCy = 200;

// A row-by-row field of tagged cells with tags of its own, that lets the world write into it.
class RowImage final : public DrawingSurface {
  public:
    explicit RowImage(const std::vector<COLORREF>& background)
        : background_(background), cells_(background.size()), overflow_(background.size()) {
        // The vectors are already sized by the initialisers, so the restore can fill the cells
        // from the background and give the world a valid start.
        RestoreField();
    }
    // This surface always offers its buffer, so a world that still plots pixel by pixel has
    // ignored it. RestoreField stays a legal call.
    void PlotPixel(SHORT, SHORT, COLORREF) override { ADD_FAILURE() << "buffer not used"; }
    void RestorePixel(SHORT, SHORT) override { ADD_FAILURE() << "buffer not used"; }
    void RestoreField() override {
        // Cells and tags are reset together because Pixels reads a cell's colour through the tags;
        // old cells against a cleared table would show wrong colours.
        for (size_t k = 0; k < cells_.size(); ++k)
            cells_[k] = CellOver(background_[k]);
        tags_.Clear();
    }
    // The strides 1 and kCx put (x, y) at y * 320 + x, so (5, 2) is cell 645. The vectors are
    // never resized after construction, so the pointers hold for the life of this object.
    BOOL GetPixelBuffer(SandPixelBuffer* b) override {
        *b = SandPixelBuffer{cells_.data(), overflow_.data(), &tags_, kCx, kCy, 1, kCx};
        return TRUE;
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> rows(cells_.size());
        for (size_t k = 0; k < rows.size(); ++k)
            rows[k] = ShownColour(cells_[k], &overflow_[k], tags_);
        return rows;
    }

  private:
    std::vector<COLORREF> background_;
    std::vector<SandCell> cells_;
    std::vector<COLORREF> overflow_;
    SandColourTags tags_;
};

// The multiplier is odd, so its products modulo 2^24 differ for all 64000 positions. With no two
// pixels alike, a pixel restored from the wrong place shows up in a comparison.
std::vector<COLORREF> Desktop() {
    std::vector<COLORREF> picture(kCx * kCy);
    for (size_t k = 0; k < picture.size(); ++k)
        picture[k] = static_cast<COLORREF>(k * 2654435761u) & 0xFFFFFF;
    return picture;
}

// A run of `ticks` ticks from `seed`, drawn on `surface`; the image is the result.
void RunWorld(WORD seed, WORD style, int ticks, DrawingSurface& surface) {
    ResetSandWorld(); // the surfaces' own blocks stay
    SaverSettings = SaverSettingsRecord{};
    const WORD density[] = {25, 10, 5, 1};
    const WORD speed[] = {1, 4, 7, 10};
    for (int s = 0; s < SAND_COUNT; ++s) {
        SaverSettings.density[s] = density[s];
        SaverSettings.speed[s] = speed[s];
        SaverSettings.color[s] = SandColour(s);
    }
    SaverSettings.style = style;
    // Seeding comes before AllocateSandWorld because the sources already exist when that call
    // returns; seeding later would leave them to the previous state of the generator.
    SeedSaverRandom(seed);
    // A failed assertion leaves this function but not the calling test, which goes on to compare
    // the images.
    ASSERT_TRUE(AllocateSandWorld(SandWorldSetup{kCx, kCy, nullptr, nullptr}));
    PlaceInitialGrains();
    for (int k = 0; k < ticks; ++k)
        AdvanceSandWorld(surface, nullptr, nullptr);
}

// What the recorded draws leave on a plain row-by-row copy of the background.
std::vector<COLORREF> Replayed(const std::vector<DrawOp>& ops,
                               const std::vector<COLORREF>& background) {
    std::vector<COLORREF> rows = background;
    for (const DrawOp& op : ops) {
        // For a negative coordinate this index is meaningless, so it is used only after the inside
        // test. Field operations carry (0, 0), which counts as inside, and must therefore be told
        // apart first.
        const size_t k = static_cast<size_t>(op.y) * kCx + op.x;
        const bool inside = op.x >= 0 && op.x < kCx && op.y >= 0 && op.y < kCy;
        if (op.kind == DrawOp::Field)
            rows = background;
        else if (inside)
            rows[k] = op.kind == DrawOp::Plot ? op.colour : background[k];
    }
    return rows;
}

std::vector<COLORREF> Pixels(const ImageSurface& image) {
    std::vector<COLORREF> rows(kCx * kCy);
    image.CopyRows(rows.data());
    return rows;
}

TEST_F(WorldRunTest, SameSeedGivesTheSamePixelsOnEveryPath) {
    const std::vector<COLORREF> desktop = Desktop();
    for (WORD style = Random; style <= WideSources; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        ImageSurface first(kCx, kCy, desktop.data());
        ImageSurface second(kCx, kCy, desktop.data());
        ImageSurface viaOperations(kCx, kCy, desktop.data());
        ImageSurface otherSeed(kCx, kCy, desktop.data());
        OperationsOnly operations(viaOperations);
        RowImage rowImage(desktop);
        RecordingSurface recorded;
        // The runs share one global world and go one after another; RunWorld resets world,
        // settings and seed, so nothing carries over except the pixels in each surface.
        RunWorld(0x2468, style, 600, first);
        RunWorld(0x2468, style, 600, second);
        RunWorld(0x2468, style, 600, operations);
        // A seed that differs in its lowest bit alone must already change the picture.
        RunWorld(0x2469, style, 600, otherSeed);
        RunWorld(0x2468, style, 600, rowImage);
        RunWorld(0x2468, style, 600, recorded);
        const std::vector<COLORREF> pixels = Pixels(first);
        EXPECT_EQ(pixels, Pixels(second));
        EXPECT_EQ(pixels, Pixels(viaOperations));
        EXPECT_EQ(pixels, rowImage.Pixels());
        EXPECT_EQ(pixels, Replayed(recorded.ops, desktop));
        EXPECT_NE(pixels, Pixels(otherSeed));
        EXPECT_NE(pixels, desktop); // sand was drawn
    }
}

TEST_F(WorldRunTest, TicksAllocateNothing) {
    ImageSurface image(kCx, kCy);
    // One tick runs before the counts are taken, so work done once at the first tick belongs to
    // the baseline.
    RunWorld(7, Bands, 1, image);
    const unsigned allocations = platform::CallCount("GlobalAlloc");
    const unsigned blocks = platform::LiveGlobalBlocks();
    for (int k = 0; k < 500; ++k)
        AdvanceSandWorld(image, nullptr, nullptr);
    EXPECT_EQ(platform::CallCount("GlobalAlloc"), allocations);
    // Compared with zero rather than a baseline, so this covers the set-up of the world as well.
    EXPECT_EQ(platform::CallCount("GlobalReAlloc"), 0u);
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocks);
}

struct PourCase {
    const char* name;
    WORD style;
    std::function<bool(int)> allowed; // offset of a start column from the source
};

TEST_F(WorldRunTest, EachPatternPoursWhereItsRuleSays) {
    const WORD cx = 600;
    const PourCase cases[] = {
        {"Bands", Bands, [](int d) { return d >= 0 && d <= 29; }},
        {"Streams", Streams, [](int d) { return d >= 0 && d <= 2; }},
        {"Narrow Sources", NarrowSources, [](int d) { return d % 2 == 0 && d >= -30 && d <= 30; }},
        {"Wide Sources", WideSources, [](int d) { return d % 2 == 0 && d >= -50 && d <= 50; }},
    };
    for (const PourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A seed whose source lies far enough from both edges that no start is range-fixed.
        bool found = false;
        // A source from 100 to 500 leaves room for the widest spread, 50 to either side, in a
        // field of 600. The loop stops at the first such seed, before Fresh could discard its
        // world.
        for (WORD seed = 1; seed < 100 && !found; ++seed) {
            Fresh();
            Configure({1, 0, 0, 0}, 1, c.style);
            ASSERT_TRUE(MakeWorld(cx, 400, seed));
            const WORD b = SandWorld.streams[0].sources[0];
            found = b >= 100 && b <= cx - 100;
        }
        ASSERT_TRUE(found);
        PlaceInitialGrains();
        const WORD b = SandWorld.streams[0].sources[0];
        // Density 1 gives 100 grains. Both operands of the subtraction are promoted to int, so a
        // grain left of the source gives a negative offset.
        for (WORD i = 0; i < 100; ++i)
            ASSERT_TRUE(c.allowed(GrainAt(0, i).x - b)) << "placed grain " << i;
        // Reborn grains (above the top edge after the tick) start near the drifted source.
        RecordingSurface surface;
        int reborn = 0;
        for (int tick = 0; tick < 300; ++tick) {
            AdvanceSandWorld(surface, nullptr, nullptr);
            surface.ops.clear();
            // The source is read again after each tick because it drifts; offsets from the initial
            // column would soon break the rule.
            const WORD now = SandWorld.streams[0].sources[0];
            for (WORD i = 0; i < 100; ++i)
                if (GrainAt(0, i).y < 0) {
                    ++reborn;
                    ASSERT_TRUE(c.allowed(GrainAt(0, i).x - now)) << "tick " << tick;
                }
        }
        // Counts sightings, not distinct grains. Without this check the test would pass even if no
        // grain had ever been seen above the edge.
        EXPECT_GT(reborn, 50);
    }
}

TEST_F(WorldRunTest, RandomPatternPoursAcrossTheWholeWidth) {
    Configure({25, 0, 0, 0}, 1, Random);
    ASSERT_TRUE(MakeWorld(600, 400));
    PlaceInitialGrains();
    std::vector<int> perTenth(10);
    // Columns 0 to 599 divided by 60 give tenths 0 to 9, so column 599 falls in the last.
    for (WORD i = 0; i < 2500; ++i)
        ++perTenth[GrainAt(0, i).x / 60];
    // The standard deviation is about 15, so 150 lies more than six deviations below the mean. The
    // seed is fixed, so the outcome does not vary between runs.
    for (int n : perTenth)
        EXPECT_GT(n, 150); // 250 expected in each tenth
}

TEST_F(WorldRunTest, InitialPlacementGoesIndexByIndexAcrossSands) {
    // Under Random each placement draws a row, then a column, and never needs the range fix.
    Configure({1, 0, 0, 2}, 1, Random);
    ASSERT_TRUE(MakeWorld(300, 200, 99));
    // Taken after allocation, which may draw numbers too, so that rewinding to it replays the
    // placement draws alone.
    const DWORD start = SaverRandomState;
    PlaceInitialGrains();
    SaverRandomState = start;
    for (WORD i = 0; i < 200; ++i)
        for (int s : {0, 3}) {
            // Sand 0 has 100 grains and sand 3 has 200. From index 100 on, sand 0 must be skipped
            // before the draws, or the replay would run ahead of the placement.
            if (i >= SandWorld.streams[s].grainCount)
                continue;
            const SHORT y = static_cast<SHORT>(SaverRandom() % 200);
            const SHORT x = static_cast<SHORT>(SaverRandom() % 300);
            ASSERT_EQ(GrainAt(s, i).y, y) << "sand " << s << " grain " << i;
            ASSERT_EQ(GrainAt(s, i).x, x) << "sand " << s << " grain " << i;
        }
}

} // namespace

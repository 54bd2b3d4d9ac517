// A full-screen window that changes scattered pixels every 25 ms through the X11 display, as
// the sand does: grains that fall, each restoring the pixel it leaves and plotting the one it
// reaches, recorded with their values as GDI records them. Prints its own CPU time when it ends,
// for measure.sh.
//
//   bench_x11_scatter [--pixels N] [--seconds S] [--present points|whole|changed]
//                     [--no-shm] [--no-present] [--background black|desktop|gradient]
//                     [--display NAME]
#include "platform/display/x11/x11_display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// What the command line sets. An option that is not given keeps the default here; --present and
// --no-shm go straight into the display's own options.
struct Options {
    int pixels = 20000;
    int seconds = 20;
    platform::X11Options display;
    std::string background = "black";
    const char* displayName = nullptr;
    bool noPresent = false; // the driver's own work alone, as a baseline
};

// Fails on an unknown option, a missing value or a value out of range, and main then prints the
// usage and returns 2.
bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--no-shm") {
            o->display.useShm = false;
            continue;
        }
        if (arg == "--no-present") {
            o->noPresent = true;
            continue;
        }
        // The two flags above take no value and so may come last; every other option needs one.
        if (!value)
            return false;
        ++i;
        if (arg == "--pixels")
            o->pixels = std::atoi(value);
        else if (arg == "--seconds")
            o->seconds = std::atoi(value);
        else if (arg == "--present") {
            if (!platform::ParseX11Present(value, &o->display.present))
                return false;
        } else if (arg == "--background")
            o->background = value;
        else if (arg == "--display")
            o->displayName = value;
        else
            return false;
    }
    // atoi yields 0 for text that is not a number, which the seconds test refuses. Zero pixels is
    // accepted and gives a run without grains.
    return o->pixels >= 0 && o->seconds > 0 &&
           (o->background == "black" || o->background == "desktop" || o->background == "gradient");
}

// User and system time of this process with all its threads; the X server's own work is not in it.
double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// group indexes the four colours, 0 to 3; the matching damage group is one higher, because group 0
// holds the restores.
struct Grain {
    int x, y, speed;
    uint32_t colour;
    int group;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: bench_x11_scatter [--pixels N] [--seconds S] [--present "
                             "points|whole|changed] [--no-shm] [--no-present] [--background "
                             "black|desktop|gradient] [--display NAME]\n");
        return 2;
    }
    std::string error;
    auto display = platform::CreateX11Display(options.displayName, options.display, &error);
    if (!display) {
        std::fprintf(stderr, "bench_x11_scatter: %s\n", error.c_str());
        return 1;
    }
    const int width = display->ScreenWidth(), height = display->ScreenHeight();
    // The picture without grains, black until filled. Restores read from it, so it stays unchanged
    // once the loop runs.
    std::vector<uint32_t> background(static_cast<size_t>(width) * height, 0);
    platform::FrameBuffer backgroundView{width, height, width, background.data()};
    // Captured before the window below is shown, while the desktop is not yet covered by it.
    if (options.background == "desktop") {
        display->CaptureDesktop(backgroundView);
    } else if (options.background == "gradient") {
        // Red grows to the right and green downwards over a fixed blue: at width 1920, x = 960
        // gives red 960 * 255 / 1920 = 127.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                background[static_cast<size_t>(y) * width + x] =
                    (static_cast<uint32_t>(x * 255 / width) << 16) |
                    (static_cast<uint32_t>(y * 255 / height) << 8) | 0x40;
    }
    // The live frame starts as a copy. Both views point into their vectors, so neither vector may
    // be resized from here on.
    std::vector<uint32_t> pixels = background;
    platform::FrameBuffer screen{width, height, width, pixels.data()};

    // The saver's window, as the window system would make it.
    platform::HostWindowList hosts;
    platform::HostWindowDesc desc;
    desc.id = 1;
    desc.width = width;
    desc.height = height;
    desc.fullScreen = desc.topmost = desc.visible = true;
    desc.title = "bench_x11_scatter";
    hosts.Add(desc);
    display->UseHostWindows(&hosts);
    display->CreateHostWindow(1);
    display->ShowHostWindow(1);
    display->GrabInput(1);
    display->SetPointerVisible(false);
    platform::Damage damage;
    // The first frame covers the whole screen, so that later ticks need to report only the points
    // they change. It is shown even with --no-present.
    damage.rects.push_back({0, 0, width, height});
    display->Present(screen, damage);

    // Each grain changes two pixels a tick: the one it leaves and the one it reaches.
    std::mt19937 random(1);
    const uint32_t colours[4] = {0xFFD080, 0x80C0FF, 0xFF6060, 0x60FF60};
    // Two pixels a grain: the default 20000 makes 10000 grains, and an odd count rounds down.
    std::vector<Grain> grains(static_cast<size_t>(options.pixels / 2));
    for (size_t i = 0; i < grains.size(); ++i) {
        // Braced initialisers are evaluated left to right, so the draws from the fixed seed fall
        // in the same order on every run.
        grains[i] = {static_cast<int>(random() % width), static_cast<int>(random() % height),
                     1 + static_cast<int>(random() % 10), colours[i % 4], static_cast<int>(i % 4)};
    }
    const bool blackField = options.background == "black";
    damage.groups.resize(5);
    damage.groupCount = 5;
    damage.groups[0] = {0, platform::PointLayer::Under, {}};
    for (int c = 0; c < 4; ++c)
        damage.groups[1 + c] = {colours[c], platform::PointLayer::Over, {}};

    // Counting starts here, which leaves out the set-up and the first full frame.
    const double cpuStart = CpuSeconds();
    const uint32_t start = display->Now();
    const uint32_t end = start + static_cast<uint32_t>(options.seconds) * 1000u;
    uint32_t nextTick = start;
    long ticks = 0, late = 0;
    bool terminated = false;
    const bool present = !options.noPresent;
    // The signed difference stays right when the millisecond counter wraps: end 0x100 minus now
    // 0xFFFFFF00 is 0x200, still 512 ms to go.
    while (!terminated && static_cast<int32_t>(end - display->Now()) > 0) {
        platform::InputEvent event;
        // Other events are taken and dropped until the wait returns false; only then does the
        // tick's work begin.
        while (display->WaitForInput(nextTick, &event)) {
            if (event.kind == platform::InputKind::Terminate) {
                terminated = true;
                break;
            }
        }
        if (terminated)
            break;
        // The loop below indexes the five groups without setting them up again, so it relies on
        // Clear leaving them in place.
        damage.Clear();
        // Restores in the under layer (over a picture, in the colours they restore, as
        // rewritten points), grains in the over layer, one group per colour: what GDI
        // records for the saver.
        for (Grain& g : grains) {
            size_t at = static_cast<size_t>(g.y) * width + g.x;
            pixels[at] = background[at];
            const platform::Point16 left{static_cast<int16_t>(g.x), static_cast<int16_t>(g.y)};
            // Group 0 has one colour, black, which fits only the black background. Over a picture
            // each restored pixel has its own value, so only its position is listed and the value
            // stands in the frame.
            if (blackField)
                damage.groups[0].points.push_back(left);
            else
                damage.rewritten.push_back(left);
            g.y += g.speed;
            // Wrapping to the top row in a new column keeps the index inside the frame: at height
            // 1080, y = 1075 with speed 7 reaches 1082 and becomes 0.
            if (g.y >= height) {
                g.y = 0;
                g.x = static_cast<int>(random() % width);
            }
            at = static_cast<size_t>(g.y) * width + g.x;
            pixels[at] = g.colour;
            damage.groups[1 + g.group].points.push_back(
                {static_cast<int16_t>(g.x), static_cast<int16_t>(g.y)});
        }
        // Without presenting, the grains are still moved and recorded, so that run gives the cost
        // to subtract.
        if (present)
            display->Present(screen, damage);
        ++ticks;
        // Stepping from the last deadline, not from the present time, keeps small delays from
        // adding up.
        nextTick += 25;
        // A missed deadline restarts the schedule from now instead of running the lost ticks in a
        // burst: due at 1025 but finished at 1032, the next tick is due at 1032.
        if (static_cast<int32_t>(display->Now() - nextTick) > 0) {
            ++late;
            nextTick = display->Now();
        }
    }
    const double cpu = CpuSeconds() - cpuStart;
    const double wall = static_cast<double>(display->Now() - start) / 1000.0;
    display->DestroyHostWindow(1);
    // The window list was declared after the display and would be destroyed before it; the reset
    // ends the display while the list it was given still exists.
    display.reset();
    std::printf("ticks %ld late %ld wall %.2f cpu %.3f\n", ticks, late, wall, cpu);
    // 3 marks a run cut short by Terminate, so its figures can be told from those of a full run.
    return terminated ? 3 : 0;
}

// The plainest client that does the saver's work on a black field, as a floor for the saver's
// CPU: nothing of the platform, only Xlib. A full-screen override-redirect window; N/2 grains
// that fall 5 pixels a tick, each tick every grain leaving one pixel (black) and reaching
// another (its sand's colour, of four); the pixels kept in a 32-bit frame in the program's
// memory, as any program that can read its screen back must keep them (--no-frame leaves that
// out); and per 25 ms tick one XDrawPoints per colour. Prints its own CPU time when it ends.
//
//   bench_plain_points [--seconds S] [--pixels N] [--no-frame] [--small-pages] [--sorted]
//                      [--display NAME]
#include "bench/x11/plain_client.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

namespace {

using plain::Grain;
using plain::kColours;
using plain::kFall;

struct Options {
    int seconds = 20;
    int pixels = 20000;
    bool frame = true;
    bool hugePages = true;
    bool sorted = false; // the frame written once a tick, in address order
    const char* displayName = nullptr;
};

bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-frame") == 0) {
            o->frame = false;
            continue;
        }
        if (std::strcmp(argv[i], "--sorted") == 0) {
            o->sorted = true;
            continue;
        }
        if (std::strcmp(argv[i], "--small-pages") == 0) {
            o->hugePages = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        if (std::strcmp(argv[i - 1], "--seconds") == 0)
            o->seconds = std::atoi(value);
        else if (std::strcmp(argv[i - 1], "--pixels") == 0)
            o->pixels = std::atoi(value);
        else if (std::strcmp(argv[i - 1], "--display") == 0)
            o->displayName = value;
        else
            return false;
    }
    return o->seconds > 0 && o->pixels >= 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: bench_plain_points [--seconds S] [--pixels N] [--no-frame] "
                             "[--small-pages] [--sorted] [--display NAME]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(o.displayName);
    if (dpy == nullptr) {
        std::fprintf(stderr, "bench_plain_points: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    const Window window = plain::CreateFullScreenWindow(dpy, screen, width, height);
    const GC gc = XCreateGC(dpy, window, 0, nullptr);

    // On 2 MB pages where the host allows: on 4 KB ones nearly every scattered store also
    // misses the TLB.
    const size_t frameBytes = o.frame ? static_cast<size_t>(width) * height * 4 : 0;
    const size_t huge = size_t{2} << 20, rounded = (frameBytes + huge - 1) / huge * huge;
    uint32_t* frame = nullptr;
    if (o.frame) {
        frame = static_cast<uint32_t*>(std::aligned_alloc(huge, rounded));
        if (o.hugePages)
            madvise(frame, rounded, MADV_HUGEPAGE);
        std::memset(frame, 0, frameBytes);
    }
    const uint32_t* colours = plain::kGrainColours;
    plain::XorShift random;
    std::vector<Grain> grains(static_cast<size_t>(o.pixels / 2));
    for (Grain& g : grains)
        g = {static_cast<int16_t>(random.Next() % width),
             static_cast<int16_t>(random.Next() % height)};
    // One list for the pixels left (black) and one per colour for those reached.
    std::vector<XPoint> lists[kColours + 1];
    for (auto& list : lists)
        list.reserve(grains.size());

    // --sorted: the tick's writes as index << 32 | value, sorted by a stable radix sort on the
    // index (two passes of 11 bits), then stored in address order.
    std::vector<uint64_t> writes, sortedWrites;
    writes.reserve(grains.size() * 2);
    sortedWrites.resize(grains.size() * 2);
    auto store = [&](int x, int y, uint32_t value) {
        const size_t at = static_cast<size_t>(y) * width + x;
        if (o.sorted)
            writes.push_back(static_cast<uint64_t>(at) << 32 | value);
        else
            frame[at] = value;
    };
    auto flush = [&] {
        const size_t n = writes.size();
        uint64_t* from = writes.data();
        uint64_t* to = sortedWrites.data();
        for (int pass = 0; pass < 2; ++pass) {
            const int shift = 32 + 11 * pass;
            uint32_t counts[2048] = {};
            for (size_t k = 0; k < n; ++k)
                ++counts[(from[k] >> shift) & 2047];
            uint32_t sum = 0;
            for (uint32_t& c : counts) {
                const uint32_t here = c;
                c = sum;
                sum += here;
            }
            for (size_t k = 0; k < n; ++k)
                to[counts[(from[k] >> shift) & 2047]++] = from[k];
            std::swap(from, to);
        }
        for (size_t k = 0; k < n; ++k)
            frame[from[k] >> 32] = static_cast<uint32_t>(from[k]);
        writes.clear();
    };

    const double cpuStart = plain::CpuSeconds();
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long ticks = static_cast<long>(o.seconds) * 1'000'000'000 / plain::kTickNs;
    for (long t = 0; t < ticks; ++t) {
        for (auto& list : lists)
            list.clear();
        for (size_t i = 0; i < grains.size(); ++i) {
            Grain& g = grains[i];
            const int c = static_cast<int>(i % kColours);
            if (o.frame)
                store(g.x, g.y, 0);
            lists[0].push_back({g.x, g.y});
            g.y = static_cast<int16_t>(g.y + kFall);
            if (g.y >= height)
                g = {static_cast<int16_t>(random.Next() % width), 0};
            if (o.frame)
                store(g.x, g.y, colours[c]);
            lists[1 + c].push_back({g.x, g.y});
        }
        if (o.sorted)
            flush();
        for (int l = 0; l <= kColours; ++l) {
            XSetForeground(dpy, gc, l == 0 ? 0 : colours[l - 1]);
            XDrawPoints(dpy, window, gc, lists[l].data(), static_cast<int>(lists[l].size()),
                        CoordModeOrigin);
        }
        XFlush(dpy);
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
        }
        plain::SleepToNextTick(&next);
    }
    const double cpu = plain::CpuSeconds() - cpuStart;
    // Reads a pixel back so the frame's stores cannot be left out.
    const uint32_t probe = o.frame ? frame[frameBytes / 8] : 0;
    std::free(frame);
    XCloseDisplay(dpy);
    std::printf("ticks %ld cpu %.3f probe %06x\n", ticks, cpu, probe);
    return 0;
}

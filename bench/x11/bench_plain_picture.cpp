// The plainest client that does the saver's work over a desktop picture, as a floor for the
// saver's CPU there: nothing of the platform, only Xlib and MIT-SHM. A full-screen window over
// a picture of thousands of colours (a gradient under 400 rectangles); N/2 grains that fall 5
// pixels a tick, each restoring the picture's pixel it leaves and plotting its colour (of four)
// where it lands; the pixels kept in a 32-bit frame in a segment shared with the server. Per
// 25 ms tick the changes go either as the whole frame (--send whole: one XShmPutImage, as the
// reference client) or as points (--send points: the restored pixels sorted by colour and one
// XDrawPoints per colour, then the plots). Prints its own CPU time when it ends.
//
//   bench_plain_picture [--seconds S] [--pixels N] [--send whole|points] [--display NAME]
#include "bench/x11/plain_client.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using plain::Grain;
using plain::kColours;
using plain::kFall;

struct Options {
    int seconds = 20;
    int pixels = 20000;
    bool whole = true;
    const char* displayName = nullptr;
};

bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0)
            o->seconds = std::atoi(value);
        else if (std::strcmp(argv[i], "--pixels") == 0)
            o->pixels = std::atoi(value);
        else if (std::strcmp(argv[i], "--send") == 0 && std::strcmp(value, "whole") == 0)
            o->whole = true;
        else if (std::strcmp(argv[i], "--send") == 0 && std::strcmp(value, "points") == 0)
            o->whole = false;
        else if (std::strcmp(argv[i], "--display") == 0)
            o->displayName = value;
        else
            return false;
    }
    return argc % 2 == 1 && o->seconds > 0 && o->pixels >= 0;
}

// A restored pixel with its colour, for sorting by colour.
struct Restore {
    uint32_t colour;
    XPoint at;
};

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: bench_plain_picture [--seconds S] [--pixels N] [--send "
                             "whole|points] [--display NAME]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(o.displayName);
    if (dpy == nullptr || !XShmQueryExtension(dpy)) {
        std::fprintf(stderr, "bench_plain_picture: no display with shared memory\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    const Window window = plain::CreateFullScreenWindow(dpy, screen, width, height);
    const GC gc = XCreateGC(dpy, window, 0, nullptr);
    plain::SharedFrame shared;
    if (!plain::CreateSharedFrame(dpy, screen, width, height, &shared)) {
        std::fprintf(stderr, "bench_plain_picture: no 32-bit shared-memory image\n");
        return 1;
    }
    XImage* image = shared.image;
    uint32_t* frame = shared.Pixels();
    const size_t stride = static_cast<size_t>(image->bytes_per_line) / 4;

    // The picture, shown once.
    plain::XorShift random;
    const std::vector<uint32_t> picture = plain::Picture(width, height, random);
    for (int y = 0; y < height; ++y)
        std::memcpy(frame + y * stride, &picture[static_cast<size_t>(y) * width], 4u * width);
    XShmPutImage(dpy, window, gc, image, 0, 0, 0, 0, width, height, False);
    XSync(dpy, False);

    const uint32_t* colours = plain::kGrainColours;
    std::vector<Grain> grains(static_cast<size_t>(o.pixels / 2));
    for (Grain& g : grains)
        g = {static_cast<int16_t>(random.Next() % width),
             static_cast<int16_t>(random.Next() % height)};
    std::vector<Restore> restores;
    std::vector<XPoint> run, plots[kColours];
    restores.reserve(grains.size());

    const double cpuStart = plain::CpuSeconds();
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long ticks = static_cast<long>(o.seconds) * 1'000'000'000 / plain::kTickNs;
    for (long t = 0; t < ticks; ++t) {
        restores.clear();
        for (auto& list : plots)
            list.clear();
        for (size_t i = 0; i < grains.size(); ++i) {
            Grain& g = grains[i];
            const uint32_t under = picture[static_cast<size_t>(g.y) * width + g.x];
            frame[g.y * stride + g.x] = under;
            restores.push_back({under, {g.x, g.y}});
            g.y = static_cast<int16_t>(g.y + kFall);
            if (g.y >= height)
                g = {static_cast<int16_t>(random.Next() % width), 0};
            frame[g.y * stride + g.x] = colours[i % kColours];
            plots[i % kColours].push_back({g.x, g.y});
        }
        if (o.whole) {
            XShmPutImage(dpy, window, gc, image, 0, 0, 0, 0, width, height, False);
        } else {
            std::sort(restores.begin(), restores.end(),
                      [](const Restore& a, const Restore& b) { return a.colour < b.colour; });
            for (size_t i = 0; i < restores.size();) {
                run.clear();
                size_t j = i;
                for (; j < restores.size() && restores[j].colour == restores[i].colour; ++j)
                    run.push_back(restores[j].at);
                XSetForeground(dpy, gc, restores[i].colour);
                XDrawPoints(dpy, window, gc, run.data(), static_cast<int>(run.size()),
                            CoordModeOrigin);
                i = j;
            }
            for (int c = 0; c < kColours; ++c) {
                XSetForeground(dpy, gc, colours[c]);
                XDrawPoints(dpy, window, gc, plots[c].data(), static_cast<int>(plots[c].size()),
                            CoordModeOrigin);
            }
        }
        // The frame changes again next tick: the server must have read it (whole frames), and
        // the points must not pile up.
        XSync(dpy, False);
        plain::SleepToNextTick(&next);
    }
    const double cpu = plain::CpuSeconds() - cpuStart;
    plain::DestroySharedFrame(dpy, &shared);
    XCloseDisplay(dpy);
    std::printf("ticks %ld cpu %.3f\n", ticks, cpu);
    return 0;
}

// The yardstick for the saver's CPU on X11: the plainest whole-frame client there is. A
// full-screen override-redirect window, a 32-bit frame in a shared-memory image, and per 25 ms
// tick N scattered pixel changes written into the frame and one XShmPutImage of all of it,
// waiting for the server's completion event before the frame is touched again. It uses
// nothing of the platform, so it measures the X server and Xlib alone. Prints its own CPU
// time when it ends, for measure.sh.
//
//   bench_reference_client [--seconds S] [--pixels N] [--display NAME]
#include "bench/x11/plain_client.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
    int seconds = 20;
    int pixels = 20000;
    const char* displayName = nullptr;
};

bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0)
            o->seconds = std::atoi(value);
        else if (std::strcmp(argv[i], "--pixels") == 0)
            o->pixels = std::atoi(value);
        else if (std::strcmp(argv[i], "--display") == 0)
            o->displayName = value;
        else
            return false;
    }
    return argc % 2 == 1 && o->seconds > 0 && o->pixels >= 0;
}

void WaitForCompletion(Display* dpy, int completionType) {
    XEvent event;
    do
        XNextEvent(dpy, &event);
    while (event.type != completionType);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: bench_reference_client [--seconds S] [--pixels N] [--display NAME]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(options.displayName);
    if (!dpy || !XShmQueryExtension(dpy)) {
        std::fprintf(stderr, "bench_reference_client: no X display with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    plain::SharedFrame frame;
    if (!plain::CreateSharedFrame(dpy, screen, width, height, &frame)) {
        std::fprintf(stderr, "bench_reference_client: no 32-bit shared-memory image\n");
        return 1;
    }
    const Window window = plain::CreateFullScreenWindow(dpy, screen, width, height);
    GC gc = XCreateGC(dpy, window, 0, nullptr);
    const int completionType = XShmGetEventBase(dpy) + ShmCompletion;
    const uint32_t* colours = plain::kGrainColours;
    uint32_t* pixels = frame.Pixels();
    const int stride = frame.Stride();
    plain::XorShift random;

    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long ticks = static_cast<long>(options.seconds) * 1'000'000'000 / plain::kTickNs;
    for (long tick = 0; tick < ticks; ++tick) {
        for (int i = 0; i < options.pixels; ++i) {
            const uint32_t r = random.Next();
            const int x = static_cast<int>((r & 0xFFFF) % static_cast<uint32_t>(width));
            const int y = static_cast<int>((r >> 16) % static_cast<uint32_t>(height));
            pixels[static_cast<size_t>(y) * stride + x] = colours[(r >> 8) & 3];
        }
        XShmPutImage(dpy, window, gc, frame.image, 0, 0, 0, 0, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), True);
        XFlush(dpy);
        WaitForCompletion(dpy, completionType);
        plain::SleepToNextTick(&deadline);
    }
    // The whole process, set-up included, as measure.sh counts the saver's.
    const double cpu = plain::CpuSeconds();
    plain::DestroySharedFrame(dpy, &frame);
    XCloseDisplay(dpy);
    std::printf("reference ticks %ld pixels %d cpu %.3f\n", ticks, options.pixels, cpu);
    return 0;
}

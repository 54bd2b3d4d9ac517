// The plainest program that does all of the saver's work, as a floor for its CPU: the sand
// world itself (four sands of density 25, speed 5, the engine's own physics) drawing straight
// into a 32-bit frame, with nothing of the platform but the memory the world is allocated from. No
// window system, no GDI, no message loop: per 25 ms tick one AdvanceSandWorld, then what changed
// goes to the server the cheapest exact way there is for the field. On a black field (--field
// black) the frame is the program's own memory on large pages, where scattered pixels are written
// fastest, and every changed pixel goes as a point, one XDrawPoints for the restores and one per
// colour for the plots; over a picture of thousands of colours (--field picture,
// bench_plain_picture's) the frame is the shared one and goes whole as one XShmPutImage. Prints its
// own CPU time when it ends.
//
//   bench_plain_sand [--seconds S] [--field black|picture] [--display NAME]
#include "platform/session/platform.h"
#include "sand/drawing_surface.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "settings/saver_settings.h"

#include "bench/x11/plain_client.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <vector>

namespace {

struct Options {
    int seconds = 20;
    bool picture = false;
    const char* displayName = nullptr;
};

bool Parse(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* value = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0)
            o->seconds = std::atoi(value);
        else if (std::strcmp(argv[i], "--field") == 0 && std::strcmp(value, "black") == 0)
            o->picture = false;
        else if (std::strcmp(argv[i], "--field") == 0 && std::strcmp(value, "picture") == 0)
            o->picture = true;
        else if (std::strcmp(argv[i], "--display") == 0)
            o->displayName = value;
        else
            return false;
    }
    return argc % 2 == 1 && o->seconds > 0;
}

// Black-field points of one colour.
struct Bucket {
    uint32_t colour;
    std::vector<XPoint> points;
};

// The world's drawing, straight into the frame; on a black field each changed pixel is kept for
// the points of the tick, with its colour: the restores (black), then the plots by colour. Sent
// in that order they are exact, since a grain moves once a tick and never onto another, so no
// pixel is restored after it was plotted in the same tick.
class FrameSurface : public DrawingSurface {
  public:
    FrameSurface(uint32_t* frame, size_t stride, const std::vector<uint32_t>* picture, int width,
                 int height)
        : frame_(frame), stride_(stride), picture_(picture), width_(width), height_(height) {}

    // The world draws off the field too (grains above the top): clipped, as on a screen.
    void PlotPixel(SHORT x, SHORT y, COLORREF colour) override {
        if (!Inside(x, y))
            return;
        const uint32_t pixel = __builtin_bswap32(colour) >> 8;
        frame_[(size_t)y * stride_ + (size_t)x] = pixel;
        if (picture_ != nullptr)
            return;
        if (last_ == nullptr || last_->colour != pixel) {
            last_ = nullptr;
            for (Bucket& b : plots_)
                if (b.colour == pixel)
                    last_ = &b;
            if (last_ == nullptr) {
                plots_.push_back({pixel, {}});
                last_ = &plots_.back();
            }
        }
        last_->points.push_back({x, y});
    }
    void RestorePixel(SHORT x, SHORT y) override {
        if (!Inside(x, y))
            return;
        frame_[(size_t)y * stride_ + (size_t)x] =
            picture_ ? (*picture_)[(size_t)y * (size_t)width_ + (size_t)x] : 0;
        if (picture_ == nullptr)
            restores_.push_back({x, y});
    }
    void RestoreField() override {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                frame_[(size_t)y * stride_ + (size_t)x] =
                    picture_ ? (*picture_)[(size_t)y * (size_t)width_ + (size_t)x] : 0;
        whole_ = true;
        restores_.clear();
        for (Bucket& b : plots_)
            b.points.clear();
    }

    // Sends the tick's points and forgets them; a restored field clears the window first.
    void SendPoints(::Display* dpy, Window window, GC gc) {
        if (whole_)
            XClearWindow(dpy, window); // black, the window's background
        whole_ = false;
        auto send = [&](uint32_t colour, std::vector<XPoint>& points) {
            if (points.empty())
                return;
            XSetForeground(dpy, gc, colour);
            XDrawPoints(dpy, window, gc, points.data(), static_cast<int>(points.size()),
                        CoordModeOrigin);
            points.clear();
        };
        send(0, restores_);
        for (Bucket& b : plots_)
            send(b.colour, b.points);
    }

  private:
    bool Inside(SHORT x, SHORT y) const {
        return (unsigned)x < (unsigned)width_ && (unsigned)y < (unsigned)height_;
    }

    uint32_t* frame_;
    size_t stride_;
    const std::vector<uint32_t>* picture_;
    int width_, height_;
    std::vector<XPoint> restores_;
    std::vector<Bucket> plots_;
    Bucket* last_ = nullptr;
    bool whole_ = false;
};

BOOL NoInput(LPVOID) {
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, &o)) {
        std::fprintf(stderr,
                     "usage: bench_plain_sand [--seconds S] [--field black|picture] [--display "
                     "NAME]\n");
        return 2;
    }
    ::Display* dpy = XOpenDisplay(o.displayName);
    if (dpy == nullptr || !XShmQueryExtension(dpy)) {
        std::fprintf(stderr, "bench_plain_sand: no display with shared memory\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
    const Window window = plain::CreateFullScreenWindow(dpy, screen, width, height);
    const GC gc = XCreateGC(dpy, window, 0, nullptr);
    plain::SharedFrame shared;
    if (!plain::CreateSharedFrame(dpy, screen, width, height, &shared)) {
        std::fprintf(stderr, "bench_plain_sand: no 32-bit shared-memory image\n");
        return 1;
    }
    uint32_t* frame = shared.Pixels();
    size_t stride = static_cast<size_t>(shared.Stride());
    const size_t ownBytes = static_cast<size_t>(width) * height * 4;
    if (!o.picture) {
        void* own =
            mmap(nullptr, ownBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (own == MAP_FAILED) {
            std::fprintf(stderr, "bench_plain_sand: no memory for the frame\n");
            return 1;
        }
        madvise(own, ownBytes, MADV_HUGEPAGE);
        frame = static_cast<uint32_t*>(own);
        stride = static_cast<size_t>(width);
    }
    std::vector<uint32_t> picture;
    if (o.picture) {
        plain::XorShift random;
        picture = plain::Picture(width, height, random);
        for (int y = 0; y < height; ++y)
            std::memcpy(frame + y * stride, &picture[static_cast<size_t>(y) * width], 4u * width);
    }
    XShmPutImage(dpy, window, gc, shared.image, 0, 0, 0, 0, width, height, False);
    XSync(dpy, False);

    platform::Platform platform; // the memory the world is allocated from
    SaverSettings = SaverSettingsRecord{};
    for (int s = 0; s < SAND_COUNT; ++s) {
        SaverSettings.density[s] = 25;
        SaverSettings.speed[s] = 5;
        SaverSettings.color[s] = RGB(200, 40 * s, 255 - 40 * s);
    }
    SaverSettings.eraseBackground = o.picture ? 0 : 1;
    SaverSettings.style = Random;
    SeedSaverRandom(0x1234);
    if (!AllocateSandWorld(SandWorldSetup{static_cast<WORD>(width), static_cast<WORD>(height),
                                          nullptr, nullptr})) {
        std::fprintf(stderr, "bench_plain_sand: no memory for the sand world\n");
        return 1;
    }
    PlaceInitialGrains();
    FrameSurface surface(frame, stride, o.picture ? &picture : nullptr, width, height);

    const double cpuStart = plain::CpuSeconds();
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long ticks = static_cast<long>(o.seconds) * 1'000'000'000 / plain::kTickNs;
    for (long t = 0; t < ticks; ++t) {
        AdvanceSandWorld(surface, NoInput, nullptr);
        if (o.picture)
            XShmPutImage(dpy, window, gc, shared.image, 0, 0, 0, 0, width, height, False);
        else
            surface.SendPoints(dpy, window, gc);
        // The frame changes again next tick: the server must have read it (whole frames), and
        // the points must not pile up.
        XSync(dpy, False);
        plain::SleepToNextTick(&next);
    }
    const double cpu = plain::CpuSeconds() - cpuStart;
    ReleaseSandWorld();
    plain::DestroySharedFrame(dpy, &shared);
    XCloseDisplay(dpy);
    std::printf("ticks %ld cpu %.3f\n", ticks, cpu);
    return 0;
}

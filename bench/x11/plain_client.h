// What the plain measuring clients share (the reference client and the floors for the saver):
// their CPU time, a fixed-seed generator, the 25 ms tick, a full-screen window and a 32-bit
// frame shared with the server. Only Xlib and MIT-SHM, nothing of the platform, so that they
// measure the X server and Xlib alone.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <vector>

namespace plain {

constexpr long kTickNs = 25'000'000;

// The sand's traffic: grains of four colours that fall this many pixels a tick.
constexpr int kColours = 4;
constexpr uint32_t kGrainColours[kColours] = {0xFFD080, 0x80C0FF, 0xFF6060, 0x60FF60};
constexpr int kFall = 5;
struct Grain {
    int16_t x, y;
};

// The whole process's CPU seconds, set-up included, as measure.sh counts the saver's.
inline double CpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A small fixed-seed generator, so every run writes the same pixels in the same order.
struct XorShift {
    uint32_t state = 2463534242u;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Sleeps until *deadline plus one tick, which becomes the new deadline.
inline void SleepToNextTick(timespec* deadline) {
    deadline->tv_nsec += kTickNs;
    while (deadline->tv_nsec >= 1'000'000'000) {
        deadline->tv_nsec -= 1'000'000'000;
        ++deadline->tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, deadline, nullptr) == EINTR) {
    }
}

// An override-redirect window over the whole screen, mapped (its MapNotify taken).
inline Window CreateFullScreenWindow(Display* dpy, int screen, int width, int height) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(dpy, screen);
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    Window window =
        XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(dpy, window);
    XEvent event;
    do
        XNextEvent(dpy, &event);
    while (event.type != MapNotify);
    return window;
}

// A black 32-bit image of the screen's size in a segment the server has attached.
struct SharedFrame {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    uint32_t* Pixels() const { return reinterpret_cast<uint32_t*>(image->data); }
    int Stride() const { return image->bytes_per_line / 4; }
};

inline bool CreateSharedFrame(Display* dpy, int screen, int width, int height, SharedFrame* frame) {
    Visual* visual = DefaultVisual(dpy, screen);
    frame->image = XShmCreateImage(dpy, visual, static_cast<unsigned>(DefaultDepth(dpy, screen)),
                                   ZPixmap, nullptr, &frame->shm, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    if (!frame->image || frame->image->bits_per_pixel != 32)
        return false;
    const size_t bytes = static_cast<size_t>(frame->image->bytes_per_line) * height;
    frame->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (frame->shm.shmid < 0)
        return false;
    frame->shm.shmaddr = frame->image->data =
        static_cast<char*>(shmat(frame->shm.shmid, nullptr, 0));
    frame->shm.readOnly = False;
    const bool attached =
        frame->shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy, &frame->shm);
    XSync(dpy, False);
    // Marked for removal at once: the segment goes with the last detach, even after a crash.
    shmctl(frame->shm.shmid, IPC_RMID, nullptr);
    if (attached)
        std::memset(frame->image->data, 0, bytes);
    return attached;
}

inline void DestroySharedFrame(Display* dpy, SharedFrame* frame) {
    XShmDetach(dpy, &frame->shm);
    XSync(dpy, False);
    frame->image->data = nullptr; // the segment's, not Xlib's to free
    XDestroyImage(frame->image);
    shmdt(frame->shm.shmaddr);
}

// A picture of thousands of colours: a gradient under 400 flat rectangles placed by `random`.
inline std::vector<uint32_t> Picture(int width, int height, XorShift& random) {
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(x * 255 / width) << 16 |
                static_cast<uint32_t>(y * 255 / height) << 8 | 0x80;
    for (int r = 0; r < 400; ++r) {
        const int x0 = static_cast<int>(random.Next() % width), w = 20 + random.Next() % 200;
        const int y0 = static_cast<int>(random.Next() % height), h = 20 + random.Next() % 150;
        const uint32_t colour = random.Next() & 0xFFFFFF;
        for (int y = y0; y < std::min(height, y0 + h); ++y)
            for (int x = x0; x < std::min(width, x0 + w); ++x)
                picture[static_cast<size_t>(y) * width + x] = colour;
    }
    return picture;
}

} // namespace plain

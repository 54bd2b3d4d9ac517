// The yardstick for the saver's CPU on X11: the plainest whole-frame client there is. A
// full-screen override-redirect window, a 32-bit frame in a shared-memory image, and per 25 ms
// tick N scattered pixel changes written into the frame and one XShmPutImage of all of it,
// waiting for the server's completion event before the frame is touched again. It uses
// nothing of the platform, so it measures the X server and Xlib alone. Prints its own CPU
// time when it ends, for measure.sh.
//
//   bench_reference_client [--seconds S] [--pixels N] [--display NAME]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

namespace {

constexpr long kTickNs = 25'000'000;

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

double CpuSeconds() {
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

struct Frame {
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
};

bool CreateFrame(Display* dpy, int screen, int width, int height, Frame* frame) {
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

Window CreateFullScreenWindow(Display* dpy, int screen, int width, int height) {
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

void WaitForCompletion(Display* dpy, int completionType) {
    XEvent event;
    do
        XNextEvent(dpy, &event);
    while (event.type != completionType);
}

void AddNs(timespec* t, long ns) {
    t->tv_nsec += ns;
    while (t->tv_nsec >= 1'000'000'000) {
        t->tv_nsec -= 1'000'000'000;
        ++t->tv_sec;
    }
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
    Frame frame;
    if (!CreateFrame(dpy, screen, width, height, &frame)) {
        std::fprintf(stderr, "bench_reference_client: no 32-bit shared-memory image\n");
        return 1;
    }
    const Window window = CreateFullScreenWindow(dpy, screen, width, height);
    GC gc = XCreateGC(dpy, window, 0, nullptr);
    const int completionType = XShmGetEventBase(dpy) + ShmCompletion;
    const uint32_t colours[4] = {0xFFD080, 0x80C0FF, 0xFF6060, 0x60FF60};
    auto* pixels = reinterpret_cast<uint32_t*>(frame.image->data);
    const int stride = frame.image->bytes_per_line / 4;
    XorShift random;

    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long ticks = static_cast<long>(options.seconds) * 1'000'000'000 / kTickNs;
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
        AddNs(&deadline, kTickNs);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
    }
    // The whole process, set-up included, as measure.sh counts the saver's.
    const double cpu = CpuSeconds();
    XShmDetach(dpy, &frame.shm);
    frame.image->data = nullptr; // the segment's, not Xlib's to free
    XDestroyImage(frame.image);
    shmdt(frame.shm.shmaddr);
    XCloseDisplay(dpy);
    std::printf("reference ticks %ld pixels %d cpu %.3f\n", ticks, options.pixels, cpu);
    return 0;
}

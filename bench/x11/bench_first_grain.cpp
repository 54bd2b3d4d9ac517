// How long the saver takes from exec to its first grain on the X server, and its peak
// resident memory. The X server's RECORD extension reports, from a second connection, every
// request of the clients that connect after it starts recording; the tool takes the time,
// fork+execs the command, and notes when each request arrives.
//
// The first grain is the first drawing request (core drawing requests, PutImage, CopyArea,
// MIT-SHM's ShmPutImage) whose destination is a window the program has mapped, leaving out
// the drawings of whole rows that make the first --background-covers N covers of that window
// (each in one image or in strips): that is the background. The saver over the desktop shows
// the desktop as its window maps (one cover); on a black field the black fill follows (two).
// Grains are mostly points or small areas, but a tick can go as whole rows too (over a
// desktop of many colours), so whole-row drawings after the background count. The tool names
// the request it took, "(rows)" when it drew whole rows.
// After --seconds from the exec it reads VmHWM from /proc, ends the program with SIGTERM and
// prints one line for measure.sh, with the largest resident size of the whole run as well (the
// kernel's ru_maxrss of the ended child, which counts the way out).
//
//   bench_first_grain [--seconds S] [--background-covers N] [--trace] [--display NAME]
//                     -- COMMAND [ARGS...]
//
// --trace lists every request up to the first grain with its time, for finding where the
// start goes.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/shmproto.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Options {
    double seconds = 3;
    int backgroundCovers = 1;
    bool trace = false;
    const char* displayName = nullptr;
    char** command = nullptr;
};

bool Parse(int argc, char** argv, Options* o) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0)
            o->trace = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--seconds") == 0)
            o->seconds = std::atof(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--background-covers") == 0)
            o->backgroundCovers = std::atoi(argv[++i]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--display") == 0)
            o->displayName = argv[++i];
        else
            return false;
    }
    if (i + 1 >= argc || o->seconds <= 0)
        return false;
    o->command = argv + i + 1;
    return true;
}

double NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The part of a drawing request the rule needs: where it draws and how large an area.
struct Drawing {
    const char* name = nullptr; // null: not a drawing request
    uint32_t drawable = 0;
    int width = 0, height = 0; // 0: not one area (points, lines, several rectangles)
};

uint16_t Card16(const unsigned char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t Card32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Offsets are those of the core protocol's and MIT-SHM's request layouts.
Drawing ParseDrawing(const unsigned char* r, size_t bytes, int shmMajor) {
    Drawing d;
    if (bytes < 12)
        return d;
    switch (r[0]) {
    case X_PolyPoint: d.name = "PolyPoint"; break;
    case X_PolyLine: d.name = "PolyLine"; break;
    case X_PolySegment: d.name = "PolySegment"; break;
    case X_PolyRectangle: d.name = "PolyRectangle"; break;
    case X_PolyArc: d.name = "PolyArc"; break;
    case X_FillPoly: d.name = "FillPoly"; break;
    case X_PolyFillArc: d.name = "PolyFillArc"; break;
    case X_ImageText8: d.name = "ImageText8"; break;
    case X_PolyText8: d.name = "PolyText8"; break;
    case X_PolyFillRectangle:
        d.name = "PolyFillRectangle";
        if (bytes == 20) { // one rectangle
            d.width = Card16(r + 16);
            d.height = Card16(r + 18);
        }
        break;
    case X_PutImage:
        d.name = "PutImage";
        d.width = Card16(r + 12);
        d.height = Card16(r + 14);
        break;
    case X_CopyArea:
        if (bytes < 28)
            return d;
        d.name = "CopyArea";
        d.drawable = Card32(r + 8);
        d.width = Card16(r + 24);
        d.height = Card16(r + 26);
        return d;
    default:
        if (r[0] == shmMajor && r[1] == X_ShmPutImage && bytes >= 24) {
            d.name = "ShmPutImage";
            d.width = Card16(r + 20);
            d.height = Card16(r + 22);
        }
        break;
    }
    d.drawable = Card32(r + 4);
    return d;
}

struct Recorder {
    int shmMajor = -1;
    bool trace = false;
    bool started = false, ended = false;
    int backgroundRows = 0; // of the window, covered by whole-row drawings so far
    int backgroundCovers = 1;
    double start = 0; // the exec, in NowMs
    double connected = -1, mapped = -1, firstGrain = -1;
    std::string grainRequest;
    std::set<uint32_t> mappedWindows;
    int width = 0, height = 0; // the screen's: the saver's window is full-screen
};

void Note(Recorder* rec, const XRecordInterceptData* data) {
    const double at = NowMs() - rec->start;
    if (data->category == XRecordClientStarted && rec->connected < 0)
        rec->connected = at;
    if (data->category != XRecordFromClient || rec->firstGrain >= 0)
        return;
    const unsigned char* r = data->data;
    const size_t bytes = data->data_len * 4;
    if (rec->trace)
        std::printf("trace %8.2f ms  request %3d.%-3d  %zu bytes\n", at, r[0], r[1], bytes);
    if (r[0] == X_MapWindow && bytes >= 8) {
        rec->mappedWindows.insert(Card32(r + 4));
        if (rec->mapped < 0)
            rec->mapped = at;
        return;
    }
    const Drawing d = ParseDrawing(r, bytes, rec->shmMajor);
    if (!d.name || !rec->mappedWindows.count(d.drawable))
        return;
    const bool rows = d.width >= rec->width && d.height > 0;
    if (rows && rec->backgroundRows < rec->backgroundCovers * rec->height) {
        rec->backgroundRows += d.height;
        return;
    }
    rec->firstGrain = at;
    rec->grainRequest = std::string(d.name) + (rows ? "(rows)" : "");
}

void OnRecorded(XPointer closure, XRecordInterceptData* data) {
    auto* rec = reinterpret_cast<Recorder*>(closure);
    if (data->category == XRecordStartOfData)
        rec->started = true;
    else if (data->category == XRecordEndOfData)
        rec->ended = true;
    else
        Note(rec, data);
    XRecordFreeData(data);
}

XRecordContext CreateContext(::Display* control) {
    XRecordRange* range = XRecordAllocRange();
    range->core_requests.first = 1;
    range->core_requests.last = 127;
    int shmMajor = 0, event = 0, error = 0;
    if (XQueryExtension(control, "MIT-SHM", &shmMajor, &event, &error)) {
        range->ext_requests.ext_major.first = range->ext_requests.ext_major.last =
            static_cast<unsigned char>(shmMajor);
        range->ext_requests.ext_minor.first = 0;
        range->ext_requests.ext_minor.last = 255;
    }
    range->client_started = True;
    XRecordClientSpec clients = XRecordFutureClients; // the program, not this tool
    XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control, False);
    return context;
}

// Handles what the server has recorded until `until` (NowMs) or until done() holds.
template <typename Done> void Pump(::Display* data, double until, Done done) {
    while (!done()) {
        XRecordProcessReplies(data);
        const double left = until - NowMs();
        if (left <= 0 || done())
            return;
        pollfd fd = {ConnectionNumber(data), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left) + 1);
    }
}

long PeakKb(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    std::fclose(file);
    return kb;
}

// A program that ignores SIGTERM is killed after a few seconds rather than waited for forever.
void EndChild(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < 500; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        usleep(10'000);
    }
    std::fprintf(stderr, "bench_first_grain: the program ignored SIGTERM; killed\n");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: bench_first_grain [--seconds S] [--background-covers N] "
                             "[--trace] [--display NAME] -- COMMAND [ARGS...]\n");
        return 2;
    }
    ::Display* control = XOpenDisplay(options.displayName);
    ::Display* data = XOpenDisplay(options.displayName);
    int major = 0, minor = 0;
    if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
        std::fprintf(stderr, "bench_first_grain: no X display with the RECORD extension\n");
        return 1;
    }
    Recorder rec;
    rec.trace = options.trace;
    rec.backgroundCovers = options.backgroundCovers;
    rec.width = DisplayWidth(control, DefaultScreen(control));
    rec.height = DisplayHeight(control, DefaultScreen(control));
    int event = 0, error = 0;
    XQueryExtension(control, "MIT-SHM", &rec.shmMajor, &event, &error);
    const XRecordContext context = CreateContext(control);
    if (!context ||
        !XRecordEnableContextAsync(data, context, OnRecorded, reinterpret_cast<XPointer>(&rec))) {
        std::fprintf(stderr, "bench_first_grain: cannot start recording\n");
        return 1;
    }
    Pump(data, NowMs() + 2000, [&] { return rec.started; });

    rec.start = NowMs();
    if (rec.trace) // for lining up timings the program prints on the same clock
        std::printf("trace exec at CLOCK_MONOTONIC %.3f ms\n", rec.start);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(options.command[0], options.command);
        std::perror(options.command[0]);
        _exit(127);
    }
    const double end = rec.start + options.seconds * 1e3;
    Pump(data, end, [&] { return rec.firstGrain >= 0; });
    // Recording stops at the first grain, in order, its last data read: Xvfb was seen to get
    // stuck on empty writes to the recording client during long recordings, and when its
    // connection closed in the middle of one.
    XRecordDisableContext(control, context);
    XFlush(control);
    Pump(data, NowMs() + 2000, [&] { return rec.ended; });
    XRecordFreeContext(control, context);
    XCloseDisplay(data);
    XCloseDisplay(control);

    const double left = end - NowMs(); // on to the peak memory's moment
    if (left > 0)
        usleep(static_cast<useconds_t>(left * 1e3));
    const long peakKb = PeakKb(pid);
    EndChild(pid);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children); // the one child, waited for
    std::printf("first_grain ms %.1f request %s connect_ms %.1f map_ms %.1f peak_kb %ld "
                "lifetime_peak_kb %ld\n",
                rec.firstGrain, rec.firstGrain >= 0 ? rec.grainRequest.c_str() : "none",
                rec.connected, rec.mapped, peakKb, children.ru_maxrss);
    return rec.firstGrain >= 0 ? 0 : 1;
}

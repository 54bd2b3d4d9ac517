// The plainest Wayland client doing the saver's kind of work, as a yardstick for it: one
// overlay layer surface over the first output, one shared-memory buffer, every 25 ms N
// scattered pixels moved (the old ones back to black, new ones in colour) and the whole buffer
// committed as damage. It runs until a signal, then prints its own CPU seconds.
//
//   bench_wayland_whole [PIXELS]   (default 20000)
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Plots scattered pixels straight into a shared-memory buffer and shows them through a layer
// surface, with the callbacks passing their results to main in these globals. Binding the
// registry's globals comes first, then an empty commit, then the wait for a configure, whose size
// fixes the buffer. After that each tick draws, commits and sleeps to a deadline while events are
// dispatched. A signal or the closing of the surface sets gStop, which ends both loops.
wl_compositor* gCompositor = nullptr;
wl_shm* gShm = nullptr;
zwlr_layer_shell_v1* gShell = nullptr;
int gWidth = 0, gHeight = 0;
uint32_t gSerial = 0;
bool gConfigured = false;
volatile std::sig_atomic_t gStop = 0;

// Runs during main's roundtrip, once for each global announced. An interface the compositor lacks
// leaves its pointer null, which main checks. The compositor is bound at version 4 because
// wl_surface_damage_buffer needs it.
void OnGlobal(void*, wl_registry* r, uint32_t name, const char* iface, uint32_t) {
    std::string i = iface;
    if (i == "wl_compositor")
        gCompositor =
            static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
    else if (i == "wl_shm")
        gShm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
    else if (i == "zwlr_layer_shell_v1")
        gShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

// The acknowledgement has to precede the commit that attaches the first buffer. Setting
// gConfigured releases main's wait.
void OnConfigure(void*, zwlr_layer_surface_v1* s, uint32_t serial, uint32_t w, uint32_t h) {
    zwlr_layer_surface_v1_ack_configure(s, serial);
    gWidth = static_cast<int>(w);
    gHeight = static_cast<int>(h);
    gSerial = serial;
    gConfigured = true;
}
void OnClosed(void*, zwlr_layer_surface_v1*) {
    gStop = 1;
}
const zwlr_layer_surface_v1_listener kLayer = {OnConfigure, OnClosed};

// User and system time together: 1.25 s and 0.50 s give 1.75.
double CpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int pixels = argc > 1 ? std::atoi(argv[1]) : 20000;
    // The handlers only set a flag, which is all that is sure to be allowed in a signal handler.
    std::signal(SIGTERM, [](int) { gStop = 1; });
    std::signal(SIGINT, [](int) { gStop = 1; });
    wl_display* dpy = wl_display_connect(nullptr);
    if (!dpy)
        return 2;
    wl_registry_add_listener(wl_display_get_registry(dpy), &kRegistry, nullptr);
    wl_display_roundtrip(dpy);
    if (!gCompositor || !gShm || !gShell)
        return 2;
    wl_surface* surface = wl_compositor_create_surface(gCompositor);
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        gShell, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "bench");
    zwlr_layer_surface_v1_add_listener(layer, &kLayer, nullptr);
    // 15 is all four edge bits, 1 + 2 + 4 + 8. With no size set, the compositor chooses one that
    // spans the output; the zone of -1 lets the surface ignore space reserved by panels.
    zwlr_layer_surface_v1_set_anchor(layer, 15);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    // This commit carries no buffer: it asks for the configure event, before which attaching one
    // is a protocol error.
    wl_surface_commit(surface);
    while (!gConfigured && wl_display_dispatch(dpy) >= 0) {
    }
    const size_t bytes = static_cast<size_t>(gWidth) * gHeight * 4;
    int fd = memfd_create("bench", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0)
        return 2;
    auto* px =
        static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    wl_shm_pool* pool = wl_shm_create_pool(gShm, fd, static_cast<int32_t>(bytes));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, gWidth, gHeight, gWidth * 4, WL_SHM_FORMAT_XRGB8888);
    // Every position starts at pixel 0, so the first tick's erasures touch only that pixel,
    // already black in the zero-filled memory.
    std::vector<uint32_t> at(static_cast<size_t>(pixels), 0);
    uint32_t seed = 1;
    const uint32_t colours[4] = {0xFFFF00, 0xFF0000, 0x00FF00, 0x0000FF};
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!gStop) {
        for (int i = 0; i < pixels; ++i) {
            px[at[i]] = 0;
            // The shift drops the generator's low bits, which repeat soonest. From seed 1 the
            // state becomes 1015568748, shifted 3967065; at 1920x1080 the remainder is 1893465,
            // column 345 of row 986.
            seed = seed * 1664525u + 1013904223u;
            at[i] = (seed >> 8) % static_cast<uint32_t>(gWidth * gHeight);
            px[at[i]] = colours[i & 3];
        }
        wl_surface_attach(surface, buffer, 0, 0);
        wl_surface_damage_buffer(surface, 0, 0, gWidth, gHeight);
        wl_surface_commit(surface);
        wl_display_flush(dpy);
        // Counting from the last deadline, not from now, keeps delays from adding up. Nanoseconds
        // past a second are carried: 990 ms plus 25 ms becomes 15 ms of the next second.
        next.tv_nsec += 25000000;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        // Wait for the next tick, handling the compositor's events meanwhile.
        for (;;) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            // A negative nanosecond difference is evened out by the seconds: from 4.995 s to 5.010
            // s is 1000 - 985 = 15 ms. A late tick gives zero or less and does not wait.
            long ms = (next.tv_sec - now.tv_sec) * 1000 + (next.tv_nsec - now.tv_nsec) / 1000000;
            if (ms <= 0 || gStop)
                break;
            // Preparing to read fails while events are still queued, so those are dispatched
            // first. Once it succeeds, it must be matched by a read or a cancel.
            while (wl_display_prepare_read(dpy) != 0)
                wl_display_dispatch_pending(dpy);
            pollfd p = {wl_display_get_fd(dpy), POLLIN, 0};
            // A timeout gives 0 and a signal gives -1; both cancel the read, and the loop then
            // looks at the time and gStop again.
            if (poll(&p, 1, static_cast<int>(ms)) > 0)
                wl_display_read_events(dpy);
            else
                wl_display_cancel_read(dpy);
            wl_display_dispatch_pending(dpy);
        }
    }
    std::printf("%.3f\n", CpuSeconds());
    return 0;
}

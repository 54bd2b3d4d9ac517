// The tests' own small compositor, for what Debian's compositors do not offer or cannot leave
// out: it serves wl_compositor, wl_shm, a seat without devices and N outputs, and, when asked,
// layer-shell and the session lock, showing nothing. It prints one line for each step of the
// session lock a client takes ("lock", "lock surface", "locked", "unlocked", "lock destroyed")
// and runs until SIGTERM.
//
//   fake_compositor SOCKET [--outputs N] [--layer-shell] [--session-lock]
#include "ext-session-lock-v1-server-protocol.h"
#include "wlr-layer-shell-unstable-v1-server-protocol.h"

#include <unistd.h>
#include <wayland-server.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Set once by --outputs before the event loop starts. It is both the number of wl_output globals
// offered and the number of lock surfaces that completes a lock.
int gOutputs = 1;
// Lock surfaces asked for since the last lock request, one count for the whole process and not one
// per client.
int gLockSurfaces = 0;
// Serial for the configure events of layer and lock surfaces alike, raised before use, so the
// first one sent is 1. Acknowledgements are accepted without being compared with it.
uint32_t gSerial = 0;
constexpr int kWidth = 800, kHeight = 600;

// The flush matters when stdout is a pipe: it is then fully buffered, and a reader waiting for a
// step would see nothing until the buffer filled or the process ended.
void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void DestroyResource(wl_client*, wl_resource* r) {
    wl_resource_destroy(r);
}

// Requests that change nothing here.
void Nothing0(wl_client*, wl_resource*) {}
// libwayland calls handlers through the interface tables with the request's own arguments, so each
// stub's letters must match the signature of every request it stands in for.
void NothingU(wl_client*, wl_resource*, uint32_t) {}
void NothingI(wl_client*, wl_resource*, int32_t) {}
void NothingUU(wl_client*, wl_resource*, uint32_t, uint32_t) {}
void NothingII(wl_client*, wl_resource*, int32_t, int32_t) {}
void NothingIIII(wl_client*, wl_resource*, int32_t, int32_t, int32_t, int32_t) {}
void NothingR(wl_client*, wl_resource*, wl_resource*) {}

// The buffer is neither kept nor released, so a client that waits for wl_buffer.release before
// drawing into it again gets no such event.
void SurfaceAttach(wl_client*, wl_resource*, wl_resource*, int32_t, int32_t) {}
// Answers at once, without waiting for a commit or a refresh, so a client that draws on frame
// callbacks keeps going although nothing is shown. The callback is used up by its one done event,
// hence the destroy.
void SurfaceFrame(wl_client* c, wl_resource* r, uint32_t id) {
    wl_resource* cb = wl_resource_create(c, &wl_callback_interface, 1, id);
    wl_callback_send_done(cb, 0);
    wl_resource_destroy(cb);
    (void)r;
}
// Entries stand in the protocol's request order, since libwayland picks them by opcode; moving one
// would send a request to the wrong handler.
const struct wl_surface_interface kSurface = {
    DestroyResource, SurfaceAttach, NothingIIII, SurfaceFrame, NothingR, NothingR,
    Nothing0,        NothingI,      NothingI,    NothingIIII,  NothingII};

const struct wl_region_interface kRegion = {DestroyResource, NothingIIII, NothingIIII};

void CreateSurface(wl_client* c, wl_resource* r, uint32_t id) {
    // The surface takes the version the client bound wl_compositor with, at most the 4 offered in
    // main.
    wl_resource* s = wl_resource_create(c, &wl_surface_interface, wl_resource_get_version(r), id);
    wl_resource_set_implementation(s, &kSurface, nullptr, nullptr);
}
void CreateRegion(wl_client* c, wl_resource*, uint32_t id) {
    wl_resource* s = wl_resource_create(c, &wl_region_interface, 1, id);
    wl_resource_set_implementation(s, &kRegion, nullptr, nullptr);
}
const struct wl_compositor_interface kCompositor = {CreateSurface, CreateRegion};

const struct wl_buffer_interface kBuffer = {DestroyResource};
void CreateBuffer(wl_client* c, wl_resource*, uint32_t id, int32_t, int32_t, int32_t, int32_t,
                  uint32_t) {
    wl_resource* b = wl_resource_create(c, &wl_buffer_interface, 1, id);
    wl_resource_set_implementation(b, &kBuffer, nullptr, nullptr);
}
const struct wl_shm_pool_interface kPool = {CreateBuffer, DestroyResource, NothingI};
void CreatePool(wl_client* c, wl_resource*, uint32_t id, int32_t fd, int32_t) {
    // The handler owns the descriptor that came with the request. Pixels are never read, so the
    // pool is not mapped, and without this close each pool would leave a descriptor open.
    close(fd);
    wl_resource* p = wl_resource_create(c, &wl_shm_pool_interface, 1, id);
    wl_resource_set_implementation(p, &kPool, nullptr, nullptr);
}
const struct wl_shm_interface kShm = {CreatePool};

void NoDevice(wl_client*, wl_resource* r, uint32_t) {
    // Bind announces no capabilities, so a client has no reason to ask for a pointer, keyboard or
    // touch. One that does gets a protocol error, which ends its connection, and no object is made
    // for its id.
    wl_resource_post_error(r, 0, "this seat has no devices");
}
const struct wl_seat_interface kSeat = {NoDevice, NoDevice, NoDevice, DestroyResource};
const struct wl_output_interface kOutput = {DestroyResource};

// Layer shell: every layer surface is configured to the output's size at once.
const struct zwlr_layer_surface_v1_interface kLayerSurface = {
    NothingUU, NothingU, NothingI,        NothingIIII, NothingU,
    NothingR,  NothingU, DestroyResource, NothingU};
void GetLayerSurface(wl_client* c, wl_resource* r, uint32_t id, wl_resource*, wl_resource*,
                     uint32_t, const char*) {
    wl_resource* l =
        wl_resource_create(c, &zwlr_layer_surface_v1_interface, wl_resource_get_version(r), id);
    wl_resource_set_implementation(l, &kLayerSurface, nullptr, nullptr);
    zwlr_layer_surface_v1_send_configure(l, ++gSerial, kWidth, kHeight);
}
const struct zwlr_layer_shell_v1_interface kLayerShell = {GetLayerSurface, DestroyResource};

// The session lock: "locked" once every output has its lock surface.
const struct ext_session_lock_surface_v1_interface kLockSurface = {DestroyResource, NothingU};
// Differs from Unlock only in the line printed, which lets a reader of the output tell a lock
// given up from one properly unlocked. A client that merely disconnects causes neither line, as
// the lock resource has no destructor callback.
void LockDestroy(wl_client*, wl_resource* r) {
    Say("lock destroyed");
    wl_resource_destroy(r);
}
void GetLockSurface(wl_client* c, wl_resource* lock, uint32_t id, wl_resource*, wl_resource*) {
    wl_resource* s = wl_resource_create(c, &ext_session_lock_surface_v1_interface, 1, id);
    wl_resource_set_implementation(s, &kLockSurface, nullptr, nullptr);
    ext_session_lock_surface_v1_send_configure(s, ++gSerial, kWidth, kHeight);
    Say("lock surface");
    // With --outputs 2 the first surface makes the count 1 and prints only "lock surface"; the
    // second makes it 2 and "locked" follows. Equality rather than >= keeps the event to one per
    // lock.
    if (++gLockSurfaces == gOutputs) {
        ext_session_lock_v1_send_locked(lock);
        Say("locked");
    }
}
void Unlock(wl_client*, wl_resource* r) {
    Say("unlocked");
    wl_resource_destroy(r);
}
const struct ext_session_lock_v1_interface kLock = {LockDestroy, GetLockSurface, Unlock};
void Lock(wl_client* c, wl_resource*, uint32_t id) {
    wl_resource* l = wl_resource_create(c, &ext_session_lock_v1_interface, 1, id);
    wl_resource_set_implementation(l, &kLock, nullptr, nullptr);
    // Without the reset, a second lock with one output would bring the count to 2, never equal to
    // 1, and its client would wait for "locked" in vain.
    gLockSurfaces = 0;
    Say("lock");
}
const struct ext_session_lock_manager_v1_interface kLockManager = {DestroyResource, Lock};

// What Bind needs to serve one global, passed to it through libwayland's data pointer.
struct Global {
    const wl_interface* interface;
    const void* implementation;
};

// Runs each time a client binds a global. Clients expect some interfaces to describe themselves
// right after the bind, so those events go out here; the others only get their request table.
void Bind(wl_client* c, void* data, uint32_t version, uint32_t id) {
    const auto* g = static_cast<const Global*>(data);
    const wl_interface* Interface = g->interface;
    wl_resource* r = wl_resource_create(c, Interface, static_cast<int>(version), id);
    wl_resource_set_implementation(r, g->implementation, nullptr, nullptr);
    if (Interface == &wl_shm_interface) {
        wl_shm_send_format(r, WL_SHM_FORMAT_ARGB8888);
        wl_shm_send_format(r, WL_SHM_FORMAT_XRGB8888);
    } else if (Interface == &wl_seat_interface) {
        wl_seat_send_capabilities(r, 0);
    } else if (Interface == &wl_output_interface) {
        wl_output_send_geometry(r, 0, 0, 300, 200, 0, "fake", "fake", 0);
        wl_output_send_mode(r, WL_OUTPUT_MODE_CURRENT, kWidth, kHeight, 60000);
        // Scale and done exist only from wl_output version 2, so a client that bound version 1
        // must not be sent them.
        if (version >= 2) {
            wl_output_send_scale(r, 1);
            wl_output_send_done(r);
        }
    }
}

void Offer(wl_display* display, const wl_interface* interface, int version,
           const void* implementation) {
    // Bind reads this record at every later bind, so it has to outlive the call and cannot sit on
    // the stack.
    wl_global_create(display, interface, version, new Global{interface, implementation}, Bind);
}

// libwayland delivers the signal through its event loop, not in an asynchronous handler, so
// ordinary calls are allowed here. Terminating makes wl_display_run return, and main goes on to
// its cleanup.
int OnTerm(int, void* display) {
    wl_display_terminate(static_cast<wl_display*>(display));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fake_compositor SOCKET [--outputs N] [--layer-shell] "
                             "[--session-lock]\n");
        return 2;
    }
    bool layerShell = false, sessionLock = false;
    // Unknown arguments are passed over, as is --outputs without a value after it.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--layer-shell"))
            layerShell = true;
        else if (!std::strcmp(argv[i], "--session-lock"))
            sessionLock = true;
        else if (!std::strcmp(argv[i], "--outputs") && i + 1 < argc)
            gOutputs = std::atoi(argv[++i]);
    }
    wl_display* display = wl_display_create();
    if (wl_display_add_socket(display, argv[1]) != 0) {
        std::fprintf(stderr, "fake_compositor: cannot listen on %s\n", argv[1]);
        return 2;
    }
    Offer(display, &wl_compositor_interface, 4, &kCompositor);
    Offer(display, &wl_shm_interface, 1, &kShm);
    Offer(display, &wl_seat_interface, 5, &kSeat);
    // Each output is a global of its own, though all report the same position, size and name.
    for (int i = 0; i < gOutputs; ++i)
        Offer(display, &wl_output_interface, 2, &kOutput);
    // Without its flag an interface is missing from the registry, which is how a client meets a
    // compositor that does not support it.
    if (layerShell)
        Offer(display, &zwlr_layer_shell_v1_interface, 4, &kLayerShell);
    if (sessionLock)
        Offer(display, &ext_session_lock_manager_v1_interface, 1, &kLockManager);
    wl_event_loop* loop = wl_display_get_event_loop(display);
    wl_event_loop_add_signal(loop, SIGTERM, OnTerm, display);
    wl_event_loop_add_signal(loop, SIGINT, OnTerm, display);
    // Printed once the socket listens and the signals are hooked up, so whoever waits for this
    // line can connect, or stop the process in an orderly way.
    Say("ready");
    wl_display_run(display);
    // Also removes the socket file, so the name is free for another run.
    wl_display_destroy(display);
    return 0;
}

// The Wayland tests' own client, for what a user does beside the program:
//   wayland_probe window RRGGBB   an ordinary window filled with that colour, which prints
//                                 "key NAME" for every key it receives until it is killed
//   wayland_probe pointer         a pointer driven by lines on standard input: "move X Y" (on
//                                 the first output), "click", "press", "release" (the left
//                                 button); it answers
//                                 each with "done"
//   wayland_probe encode TEXT     TEXT as control.ini stores a password
//   wayland_probe count FILE.ppm RRGGBB [X Y W H]   pixels of that colour (in the rectangle)
//   wayland_probe lit FILE.ppm [X Y W H]            pixels that are not black
//   wayland_probe blocks FILE.ppm N                 N x N blocks not all of one colour
#include "password/encoding.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handed as the data pointer to each listener here, so the callbacks fill it in and the later
// steps read it. The globals stay null until OnGlobal binds them.
struct Probe {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    // Zero means no output has reported its current mode yet; the pointer mode refuses to start in
    // that state.
    int outputWidth = 0, outputHeight = 0;
    wl_surface* surface = nullptr;
    xdg_surface* xdgSurface = nullptr;
    uint32_t colour = 0;
    // Used as they stand when the compositor leaves the size to the client.
    int width = 640, height = 480;
    xkb_context* xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

// An output may list several modes, and only the current one counts. The zero test keeps the first
// size reported: after 1280 x 720, a second output at 1920 x 1080 changes nothing.
void OnMode(void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
    auto* p = static_cast<Probe*>(data);
    if ((flags & WL_OUTPUT_MODE_CURRENT) && p->outputWidth == 0) {
        p->outputWidth = w;
        p->outputHeight = h;
    }
}
// The empty handlers have to exist, because libwayland calls through the listener table and a null
// entry for an arriving event aborts the client.
void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t) {}
void OnDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnName(void*, wl_output*, const char*) {}
void OnDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutput = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnDescription};

// A client that leaves pings unanswered may be treated as hung by the compositor.
void OnPing(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBase = {OnPing};

// Called for each advertised global, in the first roundtrip of main. The bound versions matter:
// compositor 4 brings wl_surface_damage_buffer, and seat 5 covers wl_keyboard_release, which needs
// 3. With several seats the first is kept.
void OnGlobal(void* data, wl_registry* r, uint32_t name, const char* iface, uint32_t version) {
    auto* p = static_cast<Probe*>(data);
    std::string i = iface;
    if (i == "wl_compositor")
        p->compositor =
            static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
    else if (i == "wl_shm")
        p->shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
    else if (i == "wl_seat" && !p->seat)
        p->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 5));
    else if (i == "xdg_wm_base") {
        p->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(p->wmBase, &kWmBase, p);
    } else if (i == "zwlr_virtual_pointer_manager_v1")
        p->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (i == "wl_output") {
        // Binding above the advertised version is a protocol error, hence the minimum. At 2 at
        // most, the name and description events are never sent.
        auto* o = static_cast<wl_output*>(
            wl_registry_bind(r, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(o, &kOutput, p);
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

// Makes a shared memory buffer of one colour, four bytes a pixel without row padding: 640 x 480
// takes 1228800 bytes with a stride of 2560. The caller gets the buffer; the pool and the
// descriptor are only needed to create it.
wl_buffer* Filled(Probe* p, int w, int h) {
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    int fd = memfd_create("probe", MFD_CLOEXEC);
    // A new memfd is empty, and writing to a mapping beyond its end would raise SIGBUS, so it is
    // sized before mmap.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(bytes)) != 0)
        std::exit(2);
    auto* px =
        static_cast<uint32_t*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    for (size_t i = 0; i < bytes / 4; ++i)
        px[i] = p->colour;
    munmap(px, bytes);
    wl_shm_pool* pool = wl_shm_create_pool(p->shm, fd, static_cast<int32_t>(bytes));
    wl_buffer* b = wl_shm_pool_create_buffer(pool, 0, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, and the request has
    // already duplicated the descriptor, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return b;
}

// Only records the size; the xdg_surface configure that closes the sequence does the drawing. Zero
// by zero means the client may choose, so the earlier size stays.
void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
    auto* p = static_cast<Probe*>(data);
    if (w > 0 && h > 0) {
        p->width = w;
        p->height = h;
    }
}
void OnToplevelClose(void*, xdg_toplevel*) {}
void OnBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevel = {OnToplevelConfigure, OnToplevelClose, OnBounds,
                                         OnCapabilities};

// The configure has to be acknowledged before the commit that answers it, and no buffer may be
// attached before the first one. Every further configure, such as a resize, draws a new buffer and
// prints the line again.
void OnXdgConfigure(void* data, xdg_surface* s, uint32_t serial) {
    auto* p = static_cast<Probe*>(data);
    xdg_surface_ack_configure(s, serial);
    wl_surface_attach(p->surface, Filled(p, p->width, p->height), 0, 0);
    // Damage is clipped to the buffer, so the largest extent covers any size.
    wl_surface_damage_buffer(p->surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(p->surface);
    std::printf("shown\n");
    std::fflush(stdout);
}
const xdg_surface_listener kXdgSurface = {OnXdgConfigure};

// The descriptor belongs to the client once received, so it is closed on every path; the mapping
// outlives it.
void OnKeymap(void* data, wl_keyboard*, uint32_t, int fd, uint32_t size) {
    auto* p = static_cast<Probe*>(data);
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    // A keymap that does not compile leaves the previous keymap and state in use.
    if (xkb_keymap* k =
            xkb_keymap_new_from_string(p->xkb, static_cast<const char*>(text),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)) {
        p->keymap = k;
        p->state = xkb_state_new(k);
    }
    munmap(text, size);
}
void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
// Releases are dropped, and so are presses that come before a usable keymap.
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    auto* p = static_cast<Probe*>(data);
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !p->state)
        return;
    char name[64] = "?";
    // XKB keycodes are the kernel's plus 8: KEY_A is 30, looked up as 38. As OnModifiers passes
    // nothing on to the state, the name is that of the key without modifiers.
    xkb_keysym_get_name(xkb_state_key_get_one_sym(p->state, key + 8), name, sizeof name);
    std::printf("key %s\n", name);
    std::fflush(stdout);
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboard = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeat};

// Keyboards come and go with the virtual keyboards that type (there is no other).
wl_keyboard* gKeyboard = nullptr;
// Sent again whenever the seat's devices change, so gKeyboard tells a new keyboard from one
// already held: a pointer arriving beside a keyboard changes nothing. The toplevel handler of the
// same name is a separate overload, picked by the listener's field type.
void OnCapabilities(void* data, wl_seat* seat, uint32_t caps) {
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !gKeyboard) {
        gKeyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(gKeyboard, &kKeyboard, data);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && gKeyboard) {
        wl_keyboard_release(gKeyboard);
        gKeyboard = nullptr;
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat = {OnCapabilities, OnSeatName};

// Needs the globals bound by main's roundtrips. The listeners go on before the commit, so the
// first configure finds them.
int Window(Probe* p, wl_display* dpy) {
    wl_seat_add_listener(p->seat, &kSeat, p);
    p->surface = wl_compositor_create_surface(p->compositor);
    p->xdgSurface = xdg_wm_base_get_xdg_surface(p->wmBase, p->surface);
    xdg_surface_add_listener(p->xdgSurface, &kXdgSurface, p);
    xdg_toplevel* top = xdg_surface_get_toplevel(p->xdgSurface);
    xdg_toplevel_add_listener(top, &kToplevel, p);
    xdg_toplevel_set_title(top, "probe");
    // This commit has no buffer; it asks for the first configure, and OnXdgConfigure then supplies
    // the picture.
    wl_surface_commit(p->surface);
    // Blocks for events and runs their handlers until the connection fails.
    while (wl_display_dispatch(dpy) >= 0) {
    }
    return 0;
}

// Counts the pixels of a binary PPM (as grim writes) in a rectangle that match.
int CountPixels(const char* file, char** rect, bool (*match)(uint32_t, uint32_t), uint32_t rgb) {
    FILE* f = std::fopen(file, "rb");
    int w = 0, h = 0, max = 0;
    // A maximum of 255 means one byte per channel, which the size and the indexing below rely on.
    if (!f || std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3 || max != 255) {
        std::fprintf(stderr, "wayland_probe: %s is no binary PPM\n", file);
        return -1;
    }
    // Exactly one whitespace byte ends the header. Skipping more could swallow pixel bytes that
    // happen to look like whitespace.
    std::fgetc(f);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    if (std::fread(px.data(), 1, px.size(), f) != px.size())
        return -1;
    std::fclose(f);
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (rect) {
        x0 = std::atoi(rect[0]);
        y0 = std::atoi(rect[1]);
        // The far edges are clipped to the picture: in one 640 wide, X 600 with W 100 counts
        // columns 600 to 639.
        x1 = std::min(w, x0 + std::atoi(rect[2]));
        y1 = std::min(h, y0 + std::atoi(rect[3]));
    }
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            n += match(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]), rgb) ? 1 : 0;
        }
    return n;
}

} // namespace

// The modes that work on files or text come first and return before the connection is made, so
// they run without a compositor.
int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "count") == 0) {
        int n = CountPixels(
            argv[2], argc >= 8 ? argv + 4 : nullptr,
            [](uint32_t p, uint32_t rgb) { return p == rgb; },
            static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 16)));
        std::printf("%d\n", n);
        return n < 0 ? 2 : 0;
    }
    if (argc >= 4 && std::strcmp(argv[1], "blocks") == 0) {
        FILE* f = std::fopen(argv[2], "rb");
        int w = 0, h = 0, max = 0;
        if (!f || std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3)
            return 2;
        std::fgetc(f);
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
        if (std::fread(px.data(), 1, px.size(), f) != px.size())
            return 2;
        std::fclose(f);
        const int n = std::atoi(argv[3]);
        auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 3]; };
        int mixed = 0;
        // Only whole blocks count: with N 16, a width of 100 gives six blocks and leaves out the
        // last 4 columns.
        for (int by = 0; by + n <= h; by += n)
            for (int bx = 0; bx + n <= w; bx += n) {
                bool same = true;
                // k walks the block row by row, comparing each pixel with the top left one and
                // stopping at the first difference.
                for (int k = 0; k < n * n && same; ++k)
                    same = std::memcmp(at(bx + k % n, by + k / n), at(bx, by), 3) == 0;
                mixed += same ? 0 : 1;
            }
        std::printf("%d\n", mixed);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "lit") == 0) {
        int n = CountPixels(
            argv[2], argc >= 7 ? argv + 3 : nullptr, [](uint32_t p, uint32_t) { return p != 0; },
            0);
        std::printf("%d\n", n);
        return n < 0 ? 2 : 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "encode") == 0) {
        // The copy includes the terminator and is writable, since the encoding happens in place.
        std::vector<char> text(argv[2], argv[2] + std::strlen(argv[2]) + 1);
        EncodePassword(text.data());
        std::printf("%s\n", text.data());
        return 0;
    }
    wl_display* dpy = wl_display_connect(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "wayland_probe: no compositor\n");
        return 2;
    }
    Probe p;
    wl_registry_add_listener(wl_display_get_registry(dpy), &kRegistry, &p);
    // The first roundtrip brings the globals, which OnGlobal binds; the second brings the events
    // those bindings cause, among them the output's mode.
    wl_display_roundtrip(dpy);
    wl_display_roundtrip(dpy);
    if (argc >= 3 && std::strcmp(argv[1], "window") == 0) {
        p.colour = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
        return Window(&p, dpy);
    }
    if (!p.pointers || p.outputWidth == 0) {
        std::fprintf(stderr, "wayland_probe: no virtual pointer or no output\n");
        return 2;
    }
    if (argc < 2 || std::strcmp(argv[1], "pointer") != 0) {
        std::fprintf(stderr, "usage: wayland_probe window RRGGBB | pointer | encode TEXT | "
                             "count FILE RRGGBB [X Y W H] | lit FILE [X Y W H]\n");
        return 2;
    }
    // One pointer for the whole run: a device that came and went for each command would make
    // the seat's pointer come and go with it.
    zwlr_virtual_pointer_v1* ptr =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(p.pointers, p.seat);
    wl_display_roundtrip(dpy);
    char line[128];
    // Event times are made up, 10 ms further for each event, so they rise whatever the real pace.
    uint32_t t = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        int x = 0, y = 0;
        if (std::sscanf(line, "move %d %d", &x, &y) == 2) {
            // The position is sent as a fraction of the given extent: X 320 on an output 1280 wide
            // is a quarter of the way across.
            zwlr_virtual_pointer_v1_motion_absolute(ptr, t += 10, x, y, p.outputWidth,
                                                    p.outputHeight);
            zwlr_virtual_pointer_v1_frame(ptr);
        } else if (std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0) {
            zwlr_virtual_pointer_v1_button(ptr, t += 10, BTN_LEFT,
                                           line[0] == 'p' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(ptr);
        } else if (std::strncmp(line, "click", 5) == 0) {
            zwlr_virtual_pointer_v1_button(ptr, t += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(ptr);
            // The press reaches the compositor and stands for 50 ms before the release, so the two
            // do not arrive as one burst.
            wl_display_roundtrip(dpy);
            usleep(50000);
            zwlr_virtual_pointer_v1_button(ptr, t += 10, BTN_LEFT,
                                           WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(ptr);
        }
        // Waits until the compositor has handled the requests, so "done" means the input was taken
        // in. Unrecognised lines are answered too, which keeps one reply per line.
        wl_display_roundtrip(dpy);
        std::printf("done\n");
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(ptr);
    // Requests are only queued until a flush; this sends the destroy before the process exits.
    wl_display_roundtrip(dpy);
    return 0;
}

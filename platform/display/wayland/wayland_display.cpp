// The Wayland connection's life: globals, outputs, flushing, waiting, the clock.
#include "platform/display/wayland/wayland_display_impl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace platform {
namespace {

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    static_cast<WaylandDisplay*>(data)->Global(registry, name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
    static_cast<WaylandDisplay*>(data)->GlobalRemoved(name);
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

using Output = WaylandDisplay::Output;
void OnGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t) {}
// An output may list several modes; only the current one counts. Init takes the screen's size from
// it, and ProgramOutput passes over an output that has none.
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Output*>(data)->modeWidth = width;
        static_cast<Output*>(data)->modeHeight = height;
    }
}
void OnDone(void*, wl_output*) {}
// Kept at 1 or more, since Init multiplies the cursor size by it.
void OnScale(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(factor, 1);
}
void OnName(void*, wl_output*, const char*) {}
void OnDescription(void*, wl_output*, const char*) {}
// Outputs are bound at version 2 at most, which has no name or description event; the name comes
// through xdg-output instead.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone,
                                            OnScale,    OnName, OnDescription};

void OnXdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgDone(void*, zxdg_output_v1*) {}
// ProgramOutput compares this name with the one asked for in the options.
void OnXdgName(void* data, zxdg_output_v1*, const char* name) {
    static_cast<Output*>(data)->name = name;
}
void OnXdgDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgOutputListener = {OnXdgPosition, OnXdgSize, OnXdgDone, OnXdgName,
                                                    OnXdgDescription};

// A compositor may take a client that leaves its pings unanswered for hung.
void OnPing(void* data, xdg_wm_base* base, uint32_t serial) {
    (void)data;
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {OnPing};

} // namespace

// The display owns the connection as soon as it is constructed: when Init fails, its destructor
// disconnects. A null socketName leaves the choice to the client library, and the error message
// follows the same order: WAYLAND_DISPLAY, then "wayland-0".
std::unique_ptr<Display> CreateWaylandDisplay(const char* socketName, const WaylandOptions& options,
                                              std::string* error) {
    wl_display* dpy = wl_display_connect(socketName);
    if (!dpy) {
        const char* name = socketName ? socketName : std::getenv("WAYLAND_DISPLAY");
        *error = std::string("cannot connect to the Wayland compositor \"") +
                 (name ? name : "wayland-0") + "\"";
        return nullptr;
    }
    auto display = std::make_unique<WaylandDisplay>(dpy, options);
    if (!display->Init(error))
        return nullptr;
    return display;
}

WaylandDisplay::WaylandDisplay(wl_display* dpy, const WaylandOptions& options)
    : dpy_(dpy), options_(options) {}

// Called for each global the compositor announces, in whatever order it chooses, so nothing here
// may rely on another global being bound already. What depends on two of them waits until Init has
// finished its first Roundtrip.
void WaylandDisplay::Global(wl_registry* registry, uint32_t name, const char* interface,
                            uint32_t version) {
    // Binds the lower of the offered version and the highest one this code handles: a seat offered
    // at 9 is bound at 5, one offered at 3 stays at 3. Raising a limit may bring new events, which
    // the listeners then need handlers for.
    auto bind = [&](const wl_interface* iface, uint32_t most) {
        return wl_registry_bind(registry, name, iface, std::min(version, most));
    };
    const std::string i = interface;
    if (i == wl_compositor_interface.name) {
        compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (i == wl_shm_interface.name) {
        // Only the first seat announced is used; further ones fall through unbound.
        shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (i == wl_seat_interface.name && !seat_) {
        seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    } else if (i == xdg_wm_base_interface.name) {
        wmBase_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (i == zwlr_layer_shell_v1_interface.name) {
        // The version really bound, kept because requests newer than it must not be sent.
        layerShellVersion_ = std::min(version, 4u);
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (i == zxdg_decoration_manager_v1_interface.name) {
        decorations_ = static_cast<zxdg_decoration_manager_v1*>(
            bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (i == wp_viewporter_interface.name) {
        viewporter_ = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (i == ext_session_lock_manager_v1_interface.name) {
        sessionLocks_ = static_cast<ext_session_lock_manager_v1*>(
            bind(&ext_session_lock_manager_v1_interface, 1));
    } else if (i == wp_fractional_scale_manager_v1_interface.name) {
        fractionalScales_ = static_cast<wp_fractional_scale_manager_v1*>(
            bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (i == zxdg_output_manager_v1_interface.name) {
        xdgOutputs_ =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
    } else if (i == zwlr_input_inhibit_manager_v1_interface.name) {
        inhibitManager_ = static_cast<zwlr_input_inhibit_manager_v1*>(
            bind(&zwlr_input_inhibit_manager_v1_interface, 1));
    } else if (i == zwlr_screencopy_manager_v1_interface.name) {
        screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(
            bind(&zwlr_screencopy_manager_v1_interface, 1));
    } else if (i == wl_output_interface.name) {
        // Allocated singly because the listeners hold its address as user data, which must not
        // move when outputs_ grows. The destructor deletes it.
        auto* o = new Output;
        o->display = this;
        o->globalName = name;
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        wl_output_add_listener(o->output, &kOutputListener, o);
        outputs_.push_back(o);
    }
}

// Only the output the screen is on matters. Its Output stays in outputs_ until the destructor, so
// output_ does not dangle. In a preview output_ is null and nothing matches.
void WaylandDisplay::GlobalRemoved(uint32_t name) {
    for (Output* o : outputs_) {
        if (o->globalName == name && o == output_)
            ConnectionLost("the output the screen is on went away");
    }
}

// Works in stages, each needing the answers to the one before: the globals, then what the outputs
// and the seat report, then the screen's size and memory, and last the cursor and the preview
// window. On failure it just returns; the destructor copes with whatever had been made by then.
bool WaylandDisplay::Init(std::string* error) {
    if (!signals_.Ok()) {
        *error = "too many displays are open in this process";
        return false;
    }
    // The registry announces its globals as events, so compositor_, shm_ and the rest are set only
    // once this Roundtrip has returned.
    registry_ = wl_display_get_registry(dpy_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    if (!Roundtrip()) {
        *error = "the Wayland compositor closed the connection";
        return false;
    }
    if (!compositor_ || !shm_) {
        *error = "the Wayland compositor offers no wl_compositor or no wl_shm";
        return false;
    }
    // Done here and not in Global, because the manager may be announced after the outputs it is
    // needed for.
    if (xdgOutputs_) {
        for (Output* o : outputs_) {
            o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, o->output);
            zxdg_output_v1_add_listener(o->xdgOutput, &kXdgOutputListener, o);
        }
    }
    if (seat_)
        ListenToSeat();
    // The first brings what the objects bound so far have to report, such as output modes and
    // names; the second brings the answers to requests that handlers sent during the first.
    if (!Roundtrip() || !Roundtrip()) {
        *error = "the Wayland compositor closed the connection";
        return false;
    }
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);

    // A preview takes its size from the options and leaves output_ null, which the code below and
    // CaptureDesktop allow for.
    if (options_.preview) {
        width_ = std::max(options_.previewWidth, 1);
        height_ = std::max(options_.previewHeight, 1);
    } else {
        output_ = ProgramOutput();
        if (!output_) {
            *error = options_.output.empty()
                         ? "the Wayland compositor has no output"
                         : "the Wayland compositor has no output \"" + options_.output + "\"";
            return false;
        }
        // The output's own pixels (not its scaled size): the saver draws each of them.
        const int pixel = std::max(options_.pixelSize, 1);
        // Whole program pixels only: a mode 1366 wide with pixelSize 4 gives 341, the remainder
        // being dropped. The lower bound of 1 keeps the size usable when a pixel is larger than
        // the mode.
        width_ = std::max(output_->modeWidth / pixel, 1);
        height_ = std::max(output_->modeHeight / pixel, 1);
    }
    // Four bytes a pixel; the cast comes first so that the product is not formed in int.
    if (!screen_.Make(shm_, static_cast<size_t>(width_) * height_ * 4)) {
        *error = "cannot make shared memory for the screen";
        return false;
    }
    // The arrow shown over the program's windows: the cursor theme's, else the library's own.
    const int cursorSize = 24 * (output_ ? output_->scale : 1);
    cursorTheme_ = wl_cursor_theme_load(nullptr, cursorSize, shm_);
    if (cursorTheme_) {
        wl_cursor* arrow = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
        if (!arrow)
            arrow = wl_cursor_theme_get_cursor(cursorTheme_, "default");
        if (arrow && arrow->image_count > 0) {
            // The image belongs to cursorTheme_, so arrow_ is valid only as long as the theme is
            // loaded.
            arrow_ = arrow->images[0];
            cursorSurface_ = wl_compositor_create_surface(compositor_);
            // At scale 2 the theme is loaded at 48 pixels and the surface declared to be at scale
            // 2, so the arrow still appears 24 units large but sharp.
            wl_surface_set_buffer_scale(cursorSurface_, output_ ? output_->scale : 1);
            wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(arrow_), 0, 0);
            wl_surface_commit(cursorSurface_);
        }
    }
    if (options_.preview) {
        if (!wmBase_) {
            *error = "the Wayland compositor offers no xdg_wm_base for the preview window";
            return false;
        }
        Surface* s = NewToplevel(0, {0, 0, width_, height_}, options_.previewTitle, nullptr);
        (void)s;
    }
    return Roundtrip();
}

// Takes things down from the outside in: the lock first, then input, surfaces, buffers and
// outputs, then the globals they came from, and the connection last. Nearly every member may still
// be null here, as Init can stop at any stage.
WaylandDisplay::~WaylandDisplay() {
    if (!dead_ && lockState_.Holding()) {
        // A locked session is given back only once the compositor has granted it.
        const uint32_t until = Now() + 2000;
        // Only a Roundtrip can bring the compositor's answer, so the loop keeps making them for up
        // to two seconds.
        while (lockState_.phase() == SessionLockState::Phase::Pending && !dead_ &&
               static_cast<int32_t>(until - Now()) > 0)
            Roundtrip();
        // Gives UnlockAndDestroy only if the phase is Locked by now; a lock still pending after
        // the wait yields None, as an early unlock would break the protocol.
        Act(lockState_.Want(false));
    }
    // No event may reach the display from here on: the last roundtrip below still reads what
    // the compositor sent meanwhile (a key's release, a seat's change).
    ReleaseInputDevices();
    if (seat_) {
        // The release request exists only from a certain seat version on; for an older seat just
        // the client's own proxy is dropped.
        if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(seat_);
        else
            wl_seat_destroy(seat_);
    }
    seat_ = nullptr;
    if (registry_)
        wl_registry_destroy(registry_);
    registry_ = nullptr;
    // Relies on DestroySurface taking the surface out of surfaces_; otherwise the loop would not
    // end.
    while (!surfaces_.empty())
        DestroySurface(surfaces_.back());
    windows_.clear();
    if (inhibitor_)
        zwlr_input_inhibitor_v1_destroy(inhibitor_);
    if (captureBuffer_)
        wl_buffer_destroy(captureBuffer_);
    captureArea_.Free();
    screen_.Free();
    if (cursorSurface_)
        wl_surface_destroy(cursorSurface_);
    if (cursorTheme_)
        wl_cursor_theme_destroy(cursorTheme_);
    for (Output* o : outputs_) {
        if (o->xdgOutput)
            zxdg_output_v1_destroy(o->xdgOutput);
        // At version 2 or below an output has no release request, so this frees only the client's
        // side.
        wl_output_destroy(o->output);
        delete o;
    }
    // The globals bound, each a proxy of the client library's.
    auto drop = [](void* proxy) {
        if (proxy)
            wl_proxy_destroy(static_cast<wl_proxy*>(proxy));
    };
    // A global that was not offered is null and skipped. wl_proxy_destroy sends nothing to the
    // compositor, it just frees the proxy, so the objects made from these globals have to be gone
    // already.
    drop(sessionLocks_);
    drop(screencopy_);
    drop(inhibitManager_);
    drop(xdgOutputs_);
    drop(fractionalScales_);
    drop(viewporter_);
    drop(decorations_);
    drop(layerShell_);
    drop(wmBase_);
    drop(shm_);
    drop(compositor_);
    if (xkbState_)
        xkb_state_unref(xkbState_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    if (xkb_)
        xkb_context_unref(xkb_);
    if (!dead_)
        wl_display_roundtrip(dpy_); // the compositor has let go of everything before we leave
    wl_display_disconnect(dpy_);
}

// With no name asked for, the first output with a current mode wins; otherwise the name must match
// exactly. Names arrive only through xdg-output, so Init calls this after its later roundtrips.
WaylandDisplay::Output* WaylandDisplay::ProgramOutput() {
    for (Output* o : outputs_) {
        if (o->modeWidth <= 0 || o->modeHeight <= 0)
            continue;
        if (options_.output.empty() || o->name == options_.output)
            return o;
    }
    return nullptr;
}

// Sends what is waiting and blocks until the compositor has handled it, running event handlers
// meanwhile. True says only that the trip was completed: a handler may have set dead_ during it,
// which is why waiting loops test dead_ as well.
bool WaylandDisplay::Roundtrip() {
    if (dead_)
        return false;
    Flush();
    // dead_ is tested again because Flush may have lost the connection.
    if (dead_ || wl_display_roundtrip(dpy_) < 0) {
        ConnectionLost("the connection to the Wayland compositor was lost");
        return false;
    }
    return true;
}

// Callers report how many requests they have just made, so that a long batch goes out in portions.
// After 100 and then 30 the count is 130, which flushes and starts again from 0.
void WaylandDisplay::Sent(int requests) {
    unflushed_ += requests;
    if (unflushed_ >= 128)
        Flush();
}

void WaylandDisplay::Flush() {
    unflushed_ = 0;
    // Goes round again after each wait, since one flush may send only part of the buffer; it ends
    // when all is sent or the connection is given up.
    while (!dead_) {
        if (wl_display_flush(dpy_) >= 0)
            return;
        if (errno != EAGAIN) {
            ConnectionLost(std::string("sending to the Wayland compositor failed: ") +
                           std::strerror(errno));
            return;
        }
        // The socket is full: wait for the compositor to read, or the client library would
        // have to give up the connection once its own buffer filled.
        pollfd fd = {wl_display_get_fd(dpy_), POLLOUT, 0};
        if (poll(&fd, 1, 5000) <= 0 || (fd.revents & (POLLHUP | POLLERR))) {
            ConnectionLost("the Wayland compositor stopped reading");
            return;
        }
    }
}

// Handles whatever has arrived without waiting for more. The library's reading protocol sets the
// order: prepare, flush, poll, then either read or cancel, and only then dispatch.
void WaylandDisplay::Dispatch() {
    if (dead_)
        return;
    // Preparing fails while events are still queued, so those are dispatched first, until the
    // queue is empty.
    while (wl_display_prepare_read(dpy_) != 0) {
        if (wl_display_dispatch_pending(dpy_) < 0) {
            ConnectionLost("the connection to the Wayland compositor was lost");
            return;
        }
    }
    Flush();
    pollfd fd = {wl_display_get_fd(dpy_), POLLIN, 0};
    // A timeout of 0 only looks; the waiting is left to WaitForInput.
    if (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
        if (wl_display_read_events(dpy_) < 0) {
            ConnectionLost("the connection to the Wayland compositor was lost");
            return;
        }
    } else {
        // A prepared read has to be either carried out or cancelled, or later reads would be
        // blocked by it.
        wl_display_cancel_read(dpy_);
        if (fd.revents & (POLLHUP | POLLERR)) {
            ConnectionLost("the connection to the Wayland compositor was lost");
            return;
        }
    }
    if (wl_display_dispatch_pending(dpy_) < 0)
        ConnectionLost("the connection to the Wayland compositor was lost");
    CheckActivation();
}

// All failures end here. It only marks the display dead and leaves the freeing to the destructor,
// so it may be called from inside an event handler. The first reason is printed and later ones are
// dropped, as they mostly follow from it.
void WaylandDisplay::ConnectionLost(const std::string& why) {
    if (!dead_) {
        int code = wl_display_get_error(dpy_);
        Say("Wayland: " + why + (code == EPROTO ? " (protocol error)" : "") + "; the run ends");
    }
    dead_ = true;
}

void WaylandDisplay::Say(const std::string& line) const {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

// Milliseconds cut to 32 bits, so the value wraps about every 49.7 days. Times must therefore be
// compared by the sign of their difference, as the callers do, and not with < or >.
uint32_t WaylandDisplay::Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint32_t WaylandDisplay::EventTime(uint32_t t) {
    // Compositors stamp input with their own millisecond clock; shifted onto ours so that
    // press times compare with Now(), corrected whenever an event would lie in the future.
    uint32_t now = Now();
    // For example, t 1000 arriving at 5000 sets the offset to 4000. A t of 1500 at 5600 then
    // becomes 5500, but a t of 2000 at 5900 would become 6000, so the offset drops to 3900 and the
    // result is 5900.
    if (!haveTimeOffset_ || static_cast<int32_t>(t + timeOffset_ - now) > 0) {
        timeOffset_ = now - t;
        haveTimeOffset_ = true;
    }
    return t + timeOffset_;
}

// Joins the end of the queue, so input that came earlier is still delivered first.
void WaylandDisplay::PushTerminate() {
    InputEvent terminate;
    terminate.kind = InputKind::Terminate;
    terminate.time = Now();
    Push(terminate);
}

bool WaylandDisplay::Pop(InputEvent* event) {
    if (queue_.empty())
        return false;
    *event = queue_.front();
    queue_.pop_front();
    return true;
}

// Collects from each source into the queue, then hands out at most one event; false means nothing
// is waiting. It does not wait for input, so WaitForInput can call it on every turn.
bool WaylandDisplay::PollInput(InputEvent* event) {
    if (signals_.Drain())
        PushTerminate();
    Dispatch();
    RepeatWhenDue();
    // The lost connection is queued as Terminate just once here, behind any input still waiting.
    if (dead_ && !deadReported_) {
        deadReported_ = true;
        PushTerminate();
    }
    return Pop(event);
}

// Returns true with an event, or false once the deadline has passed. Input is looked for first, so
// an event already there wins over an expired deadline.
bool WaylandDisplay::WaitForInput(Deadline deadline, InputEvent* event) {
    for (;;) {
        if (PollInput(event))
            return true;
        // Reached when the queue is empty and the one queued Terminate has been taken: each
        // further call answers Terminate at once instead of sleeping on a dead connection.
        if (dead_) {
            event->kind = InputKind::Terminate;
            event->time = Now();
            return true;
        }
        // To poll, -1 means no limit; it stays so when there is neither a deadline nor a key held
        // for repeating.
        int timeout = -1;
        const uint32_t now = Now();
        if (deadline.IsSet()) {
            // Signed, so it holds across the clock's wrap: a deadline at 1000 seen at 1040 leaves
            // -40 and returns false.
            int32_t left = static_cast<int32_t>(deadline.At() - now);
            if (left <= 0)
                return false;
            timeout = left;
        }
        if (repeatKey_) {
            // The sooner of the two wins: with 500 ms to the deadline and 30 to the next repeat,
            // poll waits 30. An overdue repeat gives 0, and the next PollInput then produces it.
            int32_t untilRepeat = std::max(static_cast<int32_t>(repeatDue_ - now), 0);
            timeout = timeout < 0 ? untilRepeat : std::min(timeout, untilRepeat);
        }
        if (wl_display_prepare_read(dpy_) != 0)
            continue; // events already queued: handled by the next PollInput
        // Requests still in the buffer must go out before sleeping, or the compositor might have
        // nothing to answer and the wait would not end.
        Flush();
        // The signal pipe is only watched here and emptied by PollInput. A signal that comes
        // between PollInput and poll leaves its byte in the pipe, so poll returns at once and the
        // signal is not missed.
        pollfd fds[2] = {{wl_display_get_fd(dpy_), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
        int ready = poll(fds, 2, timeout);
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            if (wl_display_read_events(dpy_) < 0)
                ConnectionLost("the connection to the Wayland compositor was lost");
        } else {
            // Reached on a timeout, a signal or an error. EINTR is no failure: the loop goes round
            // and PollInput finds the signal's byte.
            wl_display_cancel_read(dpy_);
            if (ready < 0 && errno != EINTR)
                ConnectionLost(std::string("waiting for its events failed: ") +
                               std::strerror(errno));
            else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
                ConnectionLost("the connection to the Wayland compositor was lost");
        }
    }
}

void WaylandDisplay::GetPointer(int* x, int* y) {
    *x = pointerX_;
    *y = pointerY_;
}

void WaylandDisplay::WarpPointer(int, int) {
    // Wayland clients cannot move the pointer; the program sees it where it last was.
}

} // namespace platform

// Surfaces: the saver's layer surfaces, the toplevels of the other windows, their buffers
// (views of the screen's pool), Present and the lock on input.
#include "platform/display/wayland/wayland_display_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

using Surface = WaylandDisplay::Surface;

// The listener's data is the Surface, which leads back to the display. It has to stay allocated as
// long as its protocol object can deliver events; DestroySurface ends both together.
void OnLayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
                      uint32_t height) {
    auto* s = static_cast<Surface*>(data);
    s->display->LayerConfigure(s, serial, width, height);
}
void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* s = static_cast<Surface*>(data);
    s->display->LayerClosed(s);
}
const zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure, OnLayerClosed};

void OnXdgSurfaceConfigure(void* data, xdg_surface*, uint32_t serial) {
    auto* s = static_cast<Surface*>(data);
    s->display->XdgConfigure(s, serial);
}
const xdg_surface_listener kXdgSurfaceListener = {OnXdgSurfaceConfigure};

// The size the compositor suggests is ignored, as the program alone decides it. The
// acknowledgement happens in the xdg_surface's configure, which follows this event.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void OnToplevelClose(void* data, xdg_toplevel*) {
    auto* s = static_cast<Surface*>(data);
    s->display->ToplevelClose(s);
}
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
void OnPreferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale120) {
    auto* s = static_cast<Surface*>(data);
    s->display->PreferredScale(s, scale120);
}
const wp_fractional_scale_v1_listener kFractionalListener = {OnPreferredScale};

void OnLockSurfaceConfigure(void* data, ext_session_lock_surface_v1*, uint32_t serial,
                            uint32_t width, uint32_t height) {
    auto* s = static_cast<Surface*>(data);
    s->display->LockSurfaceConfigure(s, serial, width, height);
}
const ext_session_lock_surface_v1_listener kLockSurfaceListener = {OnLockSurfaceConfigure};

// Unlike the surface listeners, the lock's gets the display as its data: there is one lock for all
// outputs.
void OnLocked(void* data, ext_session_lock_v1*) {
    static_cast<WaylandDisplay*>(data)->SessionLocked();
}
void OnLockFinished(void* data, ext_session_lock_v1*) {
    static_cast<WaylandDisplay*>(data)->SessionLockFinished();
}
const ext_session_lock_v1_listener kLockListener = {OnLocked, OnLockFinished};

void OnPopupConfigure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}
void OnPopupDone(void*, xdg_popup*) {} // the program closes its popups itself
void OnPopupRepositioned(void*, xdg_popup*, uint32_t) {}
const xdg_popup_listener kPopupListener = {OnPopupConfigure, OnPopupDone, OnPopupRepositioned};

const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                 OnToplevelBounds, OnToplevelCapabilities};

} // namespace

// Frees what the area held before, then makes the file, its mapping and the pool in turn. A
// failure before the pool undoes the earlier steps, so the area is either empty or mapped. At
// least 4 bytes are taken, because a mapping of length zero fails.
bool ShmArea::Make(wl_shm* shm, size_t bytes) {
    Free();
    bytes = std::max<size_t>(bytes, 4);
    fd = memfd_create("orvfal-screen", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        Free();
        return false;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        Free();
        return false;
    }
    pixels = static_cast<uint32_t*>(p);
    size = bytes;
    pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    return true;
}

// Works on an area made only in part, since each piece is tested by itself. The fields are reset
// last: munmap needs the size, and a second call must find nothing left to free.
void ShmArea::Free() {
    if (pool)
        wl_shm_pool_destroy(pool);
    if (pixels)
        munmap(pixels, size);
    if (fd >= 0)
        close(fd);
    *this = ShmArea{};
}

// The pointer leads into the map and stays valid while other windows come and go, but not past the
// erasing of this one.
WaylandDisplay::HostWindow* WaylandDisplay::Find(uint16_t id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

// Looks only at the program's windows: covers and lock surfaces are in surfaces_ but belong to no
// HostWindow, so they give null.
WaylandDisplay::HostWindow* WaylandDisplay::FindSurface(wl_surface* surface) {
    for (auto& [id, w] : windows_)
        if (w.surface && w.surface->surface == surface)
            return &w;
    return nullptr;
}

WaylandDisplay::HostWindow* WaylandDisplay::ShownSaver() {
    for (auto& [id, w] : windows_)
        if (w.kind == Kind::Saver && w.shown)
            return &w;
    return nullptr;
}

// Makes a surface that fills the output, but shows nothing yet: LayerConfigure attaches the buffer
// once the compositor has given the size. The Surface is owned through surfaces_ and freed by
// DestroySurface.
Surface* WaylandDisplay::NewLayerSurface(Output* output, uint16_t id, bool exclusiveKeyboard) {
    auto* s = new Surface;
    s->display = this;
    s->id = id;
    s->surface = wl_compositor_create_surface(compositor_);
    s->layer = zwlr_layer_shell_v1_get_layer_surface(layerShell_, s->surface, output->output,
                                                     ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "orvfal");
    zwlr_layer_surface_v1_add_listener(s->layer, &kLayerListener, s);
    zwlr_layer_surface_v1_set_anchor(
        s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // With -1 the surface ignores the space panels have reserved and reaches under it to the
    // output's edges.
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
    // A size of 0 x 0 leaves the choice to the compositor, which the protocol allows only for a
    // surface anchored to opposite edges.
    zwlr_layer_surface_v1_set_size(s->layer, 0, 0);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        s->layer, exclusiveKeyboard ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                    : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    if (viewporter_)
        s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
    wl_surface_commit(s->surface); // the first configure follows
    surfaces_.push_back(s);
    Sent(10);
    return s;
}

// Builds the role objects, the view and the size, then commits without a buffer, as xdg-shell
// demands; XdgConfigure attaches the buffer after the first configure. The parent may be null, or
// a popup, and then no parent is set.
Surface* WaylandDisplay::NewToplevel(uint16_t id, const DamageRect& area, const std::string& title,
                                     Surface* parent) {
    auto* s = new Surface;
    s->display = this;
    s->id = id;
    s->surface = wl_compositor_create_surface(compositor_);
    s->xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, s->surface);
    xdg_surface_add_listener(s->xdgSurface, &kXdgSurfaceListener, s);
    s->toplevel = xdg_surface_get_toplevel(s->xdgSurface);
    xdg_toplevel_add_listener(s->toplevel, &kToplevelListener, s);
    xdg_toplevel_set_title(s->toplevel, title.c_str());
    xdg_toplevel_set_app_id(s->toplevel, "orvfal");
    if (parent && parent->toplevel)
        xdg_toplevel_set_parent(s->toplevel, parent->toplevel);
    if (decorations_) {
        s->decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, s->toplevel);
        zxdg_toplevel_decoration_v1_set_mode(s->decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    if (viewporter_)
        s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
    // A fractional scale is of use only with a viewport, which can give the surface a size that is
    // no whole fraction of its buffer's.
    if (fractionalScales_ && viewporter_) {
        s->fractional =
            wp_fractional_scale_manager_v1_get_fractional_scale(fractionalScales_, s->surface);
        wp_fractional_scale_v1_add_listener(s->fractional, &kFractionalListener, s);
    }
    // The view comes first: SizeToplevel works from the area it leaves in `shows`, which may be
    // smaller than `area` after clipping to the screen.
    SetScreenView(s, area);
    SizeToplevel(s);
    wl_surface_commit(s->surface);
    surfaces_.push_back(s);
    Sent(14);
    return s;
}

// Needs a parent with an xdg_surface, already sized, since the popup's size and place are worked
// out from the parent's. As with a toplevel, the buffer is attached only after the first
// configure.
Surface* WaylandDisplay::NewPopup(uint16_t id, const DamageRect& area, Surface* parent) {
    auto* s = new Surface;
    s->display = this;
    s->id = id;
    s->surface = wl_compositor_create_surface(compositor_);
    s->xdgSurface = xdg_wm_base_get_xdg_surface(wmBase_, s->surface);
    xdg_surface_add_listener(s->xdgSurface, &kXdgSurfaceListener, s);
    if (viewporter_)
        s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
    SetScreenView(s, area);
    // In the parent's units: magnified as the parent is.
    const int viewW = s->shows.right - s->shows.left, viewH = s->shows.bottom - s->shows.top;
    const int parentW = std::max(parent->shows.right - parent->shows.left, 1);
    // The parent's surface units per program pixel. A parent showing 300 pixels on 200 units gives
    // 2/3, so a list 90 pixels wide becomes 60 units, and one starting 120 pixels from the
    // parent's left edge lands at 80.
    const double f = s->viewport ? static_cast<double>(parent->surfaceWidth) / parentW : 1;
    s->surfaceWidth = std::max(1, static_cast<int>(std::lround(viewW * f)));
    s->surfaceHeight = std::max(1, static_cast<int>(std::lround(viewH * f)));
    if (s->viewport && (s->surfaceWidth != viewW || s->surfaceHeight != viewH))
        wp_viewport_set_destination(s->viewport, s->surfaceWidth, s->surfaceHeight);
    // Anchored at a point inside the parent, the rest of the way as an offset.
    const int x = static_cast<int>(std::lround((s->shows.left - parent->shows.left) * f));
    const int y = static_cast<int>(std::lround((s->shows.top - parent->shows.top) * f));
    // The anchor rectangle may not reach outside the parent, while a list often opens below it.
    // With a parent 100 units high and y at 130, the anchor is clamped to 99 and the remaining 31
    // go into the offset.
    const int ax = std::clamp(x, 0, std::max(parent->surfaceWidth - 1, 0));
    const int ay = std::clamp(y, 0, std::max(parent->surfaceHeight - 1, 0));
    xdg_positioner* positioner = xdg_wm_base_create_positioner(wmBase_);
    xdg_positioner_set_size(positioner, s->surfaceWidth, s->surfaceHeight);
    xdg_positioner_set_anchor_rect(positioner, ax, ay, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, x - ax, y - ay);
    s->popup = xdg_surface_get_popup(s->xdgSurface, parent->xdgSurface, positioner);
    xdg_popup_add_listener(s->popup, &kPopupListener, s);
    xdg_positioner_destroy(positioner);
    wl_surface_commit(s->surface);
    surfaces_.push_back(s);
    Sent(14);
    return s;
}

// Sets the surface's size from the area it shows and the scale. It only makes requests: they take
// effect with the surface's next commit, which is the caller's to make.
void WaylandDisplay::SizeToplevel(Surface* s) {
    const int w = s->shows.right - s->shows.left, h = s->shows.bottom - s->shows.top;
    // The output's scale in 120ths: the surface's preferred fractional one, else the output's.
    const int outputScale120 = 120 * (output_ ? output_->scale : 1);
    // The fractional scale is used only with a viewport to apply it; without one the output's
    // whole scale stands.
    const int scale120 = s->scale120 > 0 && s->viewport ? s->scale120 : outputScale120;
    // Whole magnifications only, as on X11: each of the program's pixels is zoom x zoom
    // real ones; at 1.5 the dialogs stay at 1, at 2 and up they double.
    const int zoom = options_.scale > 0 ? options_.scale : std::max(1, (scale120 + 6) / 120);
    if (s->viewport && (zoom * 120 != scale120 || options_.scale > 0)) {
        // The compositor multiplies the surface by the scale, so the size is divided by it
        // beforehand, with half the divisor added for rounding. At 180 and zoom 1, 300 pixels
        // become (36000 + 90) / 180 = 200 units, which are 300 real pixels again.
        s->surfaceWidth = std::max(1, (w * zoom * 120 + scale120 / 2) / scale120);
        s->surfaceHeight = std::max(1, (h * zoom * 120 + scale120 / 2) / scale120);
        wp_viewport_set_destination(s->viewport, s->surfaceWidth, s->surfaceHeight);
    } else {
        // One of the program's pixels to one of the surface's: the compositor magnifies the
        // surface by the output's scale.
        s->surfaceWidth = w;
        s->surfaceHeight = h;
        // A destination of -1 x -1 unsets one from an earlier scale; the surface then takes its
        // size from the buffer.
        if (s->viewport)
            wp_viewport_set_destination(s->viewport, -1, -1);
    }
    // A fixed size: the window is as large as the program made it (and a compositor that
    // tiles floats such windows).
    xdg_toplevel_set_min_size(s->toplevel, s->surfaceWidth, s->surfaceHeight);
    xdg_toplevel_set_max_size(s->toplevel, s->surfaceWidth, s->surfaceHeight);
    Sent(3);
}

// A repeated value is ignored. Before the first commit only the size is updated, since the first
// CommitWhole will carry it; a surface already shown has to be committed again to change.
void WaylandDisplay::PreferredScale(Surface* s, uint32_t scale120) {
    if (s->scale120 == static_cast<int>(scale120))
        return;
    s->scale120 = static_cast<int>(scale120);
    SizeToplevel(s);
    if (s->committed)
        CommitWhole(s);
}

// The role objects go before what they were made from: decoration before toplevel, toplevel or
// popup before xdg_surface, and the wl_surface last. xdg-shell treats the wrong order as a
// protocol error, which would end the connection. The pointer `s` is invalid afterwards, so
// callers clear their own copy.
void WaylandDisplay::DestroySurface(Surface* s) {
    if (!dead_) {
        if (s->fractional)
            wp_fractional_scale_v1_destroy(s->fractional);
        if (s->viewport)
            wp_viewport_destroy(s->viewport);
        if (s->decoration)
            zxdg_toplevel_decoration_v1_destroy(s->decoration);
        if (s->toplevel)
            xdg_toplevel_destroy(s->toplevel);
        if (s->popup)
            xdg_popup_destroy(s->popup);
        if (s->xdgSurface)
            xdg_surface_destroy(s->xdgSurface);
        if (s->layer)
            zwlr_layer_surface_v1_destroy(s->layer);
        if (s->lockSurface)
            ext_session_lock_surface_v1_destroy(s->lockSurface);
        if (s->buffer)
            wl_buffer_destroy(s->buffer);
        wl_surface_destroy(s->surface);
        Sent(7);
    } else {
        // No compositor to tell: the client library's own objects only.
        for (void* proxy :
             {(void*)s->fractional, (void*)s->viewport, (void*)s->decoration, (void*)s->toplevel,
              (void*)s->popup, (void*)s->xdgSurface, (void*)s->layer, (void*)s->lockSurface,
              (void*)s->buffer, (void*)s->surface})
            if (proxy)
                wl_proxy_destroy(static_cast<wl_proxy*>(proxy));
    }
    // Later events and CheckActivation compare against these, and a new surface could get the same
    // address.
    if (pointerSurface_ == s->surface)
        pointerSurface_ = nullptr;
    if (keyboardSurface_ == s->surface)
        keyboardSurface_ = nullptr;
    s->own.Free();
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), s), surfaces_.end());
    delete s;
}

// Points the surface at an area of the screen's pool by making a new buffer over the same pixels.
// Returns true when the buffer was replaced: the old one is gone, so a surface already shown then
// needs CommitWhole. An unchanged area keeps its buffer and returns false.
bool WaylandDisplay::SetScreenView(Surface* s, const DamageRect& area) {
    DamageRect r = area;
    if (!ClipRect(&r, width_, height_))
        r = {0, 0, 1, 1}; // wholly off the screen: one pixel stands in for it
    if (s->buffer && std::memcmp(&r, &s->shows, sizeof r) == 0)
        return false;
    if (s->buffer)
        wl_buffer_destroy(s->buffer);
    s->shows = r;
    // The view starts at its first pixel's byte and steps by the whole screen's row. On a screen
    // 800 wide, an area at left 20, top 10 starts at (10 * 800 + 20) * 4 = 32080 with a stride of
    // 3200.
    s->buffer =
        wl_shm_pool_create_buffer(screen_.pool, (r.top * width_ + r.left) * 4, r.right - r.left,
                                  r.bottom - r.top, width_ * 4, WL_SHM_FORMAT_XRGB8888);
    Sent(2);
    return true;
}

// Shows the current buffer with all of it marked as changed. Before the first configure it does
// nothing, because attaching a buffer then is a protocol error; the configure handlers call it
// again.
void WaylandDisplay::CommitWhole(Surface* s) {
    if (!s->configured || dead_)
        return;
    wl_surface_attach(s->surface, s->buffer, 0, 0);
    if ((s->layer || s->lockSurface) && !s->black) {
        // A layer surface covers its output whatever size the screen has (the output's own
        // pixels, or larger ones).
        const int w = s->shows.right - s->shows.left;
        // Without a viewport only a whole buffer scale can fit the picture to the output: 1600
        // pixels on a surface 800 wide gives 2. A width that does not divide evenly leaves the
        // scale as it was.
        if (s->viewport)
            wp_viewport_set_destination(s->viewport, s->surfaceWidth, s->surfaceHeight);
        else if (s->surfaceWidth > 0 && w % s->surfaceWidth == 0)
            wl_surface_set_buffer_scale(s->surface, w / s->surfaceWidth);
    }
    // The oversized rectangle stands for the whole buffer; the compositor clips it.
    wl_surface_damage_buffer(s->surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(s->surface);
    s->committed = true;
    Sent(4);
}

// Serves layer surfaces and, through LockSurfaceConfigure, lock surfaces, which have no `layer` to
// acknowledge. Can come again with a new size: a cover then gets a new buffer, while a view of the
// screen keeps its buffer and is only fitted anew.
void WaylandDisplay::LayerConfigure(Surface* s, uint32_t serial, uint32_t width, uint32_t height) {
    if (s->layer)
        zwlr_layer_surface_v1_ack_configure(s->layer, serial);
    s->surfaceWidth = static_cast<int>(width);
    s->surfaceHeight = static_cast<int>(height);
    s->configured = true;
    if (s->black) {
        // A cover: its own black buffer, of the size it was given.
        const int w = std::max(s->surfaceWidth, 1), h = std::max(s->surfaceHeight, 1);
        if (s->buffer)
            wl_buffer_destroy(s->buffer);
        s->buffer = nullptr;
        // The memory of a new file reads as zeros, which is black in XRGB8888, so nothing has to
        // be painted. Make also frees the memory of the cover's former size.
        if (s->own.Make(shm_, static_cast<size_t>(w) * h * 4))
            s->buffer =
                wl_shm_pool_create_buffer(s->own.pool, 0, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
    }
    CommitWhole(s);
}

void WaylandDisplay::LockSurfaceConfigure(Surface* s, uint32_t serial, uint32_t width,
                                          uint32_t height) {
    ext_session_lock_surface_v1_ack_configure(s->lockSurface, serial);
    // The serial has been acknowledged above, so the 0 passed here is not used.
    LayerConfigure(s, 0, width, height); // sized and shown as a layer surface is
}

void WaylandDisplay::LayerClosed(Surface* s) {
    // The compositor took the surface away (its output went): the saver cannot go on there.
    s->closed = true;
    // Covers have id 0: losing one does not end the run, only losing the saver's own surface does.
    if (s->id && !dead_) {
        Say("Wayland: the compositor closed the saver's surface; the run ends");
        PushTerminate();
    }
}

// Every configure has to be acknowledged, but only the first leads to a commit here, since the
// size never follows the compositor's wishes.
void WaylandDisplay::XdgConfigure(Surface* s, uint32_t serial) {
    xdg_surface_ack_configure(s->xdgSurface, serial);
    if (!s->configured) {
        s->configured = true;
        CommitWhole(s);
    }
}

// The preview is the toplevel with id 0. For any other window the request is left without effect.
void WaylandDisplay::ToplevelClose(Surface* s) {
    if (options_.preview && s->id == 0) {
        // The user closed the preview: the run ends as an ordinary one.
        closedByUser_ = true;
        PushTerminate();
    }
    // A window of the program is closed by the program itself (its system menu, its buttons).
}

// Decides only what kind of window this is; the surface is made by ShowHostWindow. The kind stays
// for the window's life, so the order of the tests below matters. Returns false on a dead
// connection or a forced failure, and replaces a window that already has this id.
bool WaylandDisplay::CreateHostWindow(uint16_t id) {
    if (dead_ || ShouldFail("CreateHostWindow"))
        return false;
    if (Find(id))
        DestroyHostWindow(id);
    const HostWindowDesc& d = Entry(id);
    HostWindow w;
    w.id = id;
    const HostWindow* owner = Find(d.owner);
    bool saverUp = false;
    // Counts a saver's window that exists, shown or not, so dialogs created before the saver
    // appears are still drawn into its picture.
    for (auto& [other, ow] : windows_)
        saverUp = saverUp || ow.kind == Kind::Saver;
    if (options_.preview) {
        w.kind = Kind::InPicture; // the preview window shows the whole screen
    } else if (d.fullScreen) {
        if (!layerShell_) {
            // The window stands, shown nowhere, and the run ends at the program's next wait
            // as a run the host ended (a window that failed would end it as an ordinary one).
            Say("Wayland: the compositor offers no layer-shell (zwlr_layer_shell_v1), so the "
                "saver cannot cover the screen; the run ends");
            dead_ = true;
            w.kind = Kind::InPicture;
        } else {
            w.kind = Kind::Saver;
        }
    } else if (saverUp || (owner && owner->kind == Kind::InPicture) || !wmBase_) {
        // Being in the picture passes from owner to owned: a list opened by such a dialog is drawn
        // there as well.
        w.kind = Kind::InPicture; // drawn into the saver's picture
    } else if (owner && owner->kind == Kind::Toplevel && d.title.empty()) {
        w.kind = Kind::Popup;
    } else {
        w.kind = Kind::Toplevel;
    }
    windows_[id] = w;
    return true;
}

// Brings the surface into line with the window's `visible` flag. A surface exists only while its
// window is shown: hiding destroys it and showing makes a new one. A call that changes nothing
// returns early, so a second surface is not made for the same window.
void WaylandDisplay::ShowHostWindow(uint16_t id) {
    HostWindow* w = Find(id);
    if (!w || dead_)
        return;
    const HostWindowDesc& d = Entry(id);
    if (w->shown == d.visible)
        return;
    w->shown = d.visible;
    if (w->kind == Kind::InPicture)
        return;
    if (!d.visible) {
        if (w->surface)
            DestroySurface(w->surface);
        w->surface = nullptr;
        if (w->kind == Kind::Saver)
            ShowCovers(false);
        // A hidden saver must not keep the input, even though the grab itself is still noted in
        // grabFor_.
        UpdateLock();
        Flush();
        return;
    }
    if (w->kind == Kind::Saver) {
        if (desktopMissing_) {
            desktopMissing_ = false;
            Say("Wayland: the compositor offers no screencopy (zwlr_screencopy_manager_v1); "
                "the desktop starts black");
        }
        w->surface = NewLayerSurface(output_, id, true);
        // The view must be there before the surface's configure is handled, because CommitWhole
        // attaches whatever buffer the surface has by then.
        SetScreenView(w->surface, {0, 0, width_, height_});
        ShowCovers(true);
    } else {
        HostWindow* owner = Find(d.owner);
        Surface* parent =
            owner && owner->surface && owner->surface->xdgSurface ? owner->surface : nullptr;
        const DamageRect area = {d.x, d.y, d.x + d.width, d.y + d.height};
        // A popup whose owner has no surface at the moment cannot be placed relative to it, so it
        // becomes a toplevel without a parent.
        w->surface = w->kind == Kind::Popup && parent ? NewPopup(id, area, parent)
                                                      : NewToplevel(id, area, d.title, parent);
    }
    UpdateLock();
    Flush();
}

// Goes over the outputs other than the program's. The test of `cover` makes repeated calls
// harmless: an output has at most one cover, and hiding twice does nothing.
void WaylandDisplay::ShowCovers(bool shown) {
    for (Output* o : outputs_) {
        if (o == output_)
            continue;
        if (shown && !o->cover) {
            o->cover = NewLayerSurface(o, 0, false);
            // Has to be set before the cover's configure is handled, as LayerConfigure makes the
            // black buffer only for a surface so marked.
            o->cover->black = true;
        } else if (!shown && o->cover) {
            DestroySurface(o->cover);
            o->cover = nullptr;
        }
    }
}

// `was` is the window's rectangle before the change; the new one is already in its entry. Only
// toplevels and popups have anything to do: the saver fills its output, and windows in the picture
// have no surface.
void WaylandDisplay::MoveHostWindow(uint16_t id, const DamageRect& was) {
    HostWindow* w = Find(id);
    if (!w || dead_ || !w->surface)
        return;
    const HostWindowDesc& d = Entry(id);
    if (w->kind == Kind::Popup && w->surface->popup) {
        // Placed once by its positioner: a popup that moves is made anew at its new place.
        HostWindow* owner = Find(d.owner);
        if (owner && owner->surface && owner->surface->xdgSurface) {
            DestroySurface(w->surface);
            w->surface = NewPopup(id, {d.x, d.y, d.x + d.width, d.y + d.height}, owner->surface);
            Flush();
        }
        return;
    }
    if (w->kind != Kind::Toplevel)
        return;
    Surface* s = w->surface;
    // Tells a resize from a plain move. Only a plain move can be a drag; a resize changes the
    // surface's size instead.
    const bool resized = d.width != was.right - was.left || d.height != was.bottom - was.top;
    // The surface shows its own rectangle of the screen, so even a plain move needs a new view.
    // The result is kept for the commit below, which also carries the new size.
    const bool viewChanged = SetScreenView(s, {d.x, d.y, d.x + d.width, d.y + d.height});
    if (resized && s->toplevel) {
        SizeToplevel(s);
    } else if (!resized && buttonsDown_ && pointerSurface_ == s->surface && s->toplevel && seat_) {
        // A drag moving the window: the compositor places windows, so it takes the drag over.
        // It also takes the button's release, which the program is told of now.
        xdg_toplevel_move(s->toplevel, seat_, buttonSerial_);
        buttonsDown_ = 0;
        // Without this event the program would believe the button still held, as the compositor
        // keeps the real release for itself. Clearing buttonsDown_ also stops the next move from
        // asking for a second drag.
        InputEvent up;
        up.kind = InputKind::ButtonUp;
        up.button = 1;
        up.x = pointerX_;
        up.y = pointerY_;
        up.time = Now();
        Push(up);
        Sent(1);
    }
    if (viewChanged)
        CommitWhole(s);
    Flush();
}

void WaylandDisplay::RaiseHostWindow(uint16_t id) {
    (void)id; // the compositor stacks windows; a window the user raises is raised there
}

// An unknown id is ignored. The surface goes first, then the entry, and UpdateLock runs last so
// that it finds the window gone and gives up a lock held for it.
void WaylandDisplay::DestroyHostWindow(uint16_t id) {
    HostWindow* w = Find(id);
    if (!w)
        return;
    if (w->surface)
        DestroySurface(w->surface);
    // Read before the erase, after which `w` points at nothing.
    const bool saver = w->kind == Kind::Saver && w->shown;
    windows_.erase(id);
    if (saver)
        ShowCovers(false);
    // The id may be used again, and a later window must not inherit this one's grab.
    if (grabFor_ == id)
        grabFor_ = 0;
    UpdateLock();
    Flush();
}

bool WaylandDisplay::WantsFrameLent() {
    return !lent_ && !dead_;
}

// Lends the pool's own pixels, so what the program draws needs no copy. Gives null unless the size
// is exactly the screen's, since the rows of the pool are width_ pixels long. The memory remains
// the display's.
uint32_t* WaylandDisplay::LendFrame(int width, int height) {
    if (dead_ || width != width_ || height != height_)
        return nullptr;
    lent_ = true;
    return screen_.pixels;
}

// Used when the program drew into a frame of its own. Rows are copied one by one because the two
// strides may differ, and the rectangles are clipped to the smaller of the two sizes.
void WaylandDisplay::CopyIntoPool(const FrameBuffer& screen, const std::vector<DamageRect>& rects) {
    for (DamageRect r : rects) {
        if (!ClipRect(&r, std::min(screen.width, width_), std::min(screen.height, height_)))
            continue;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(screen_.pixels + static_cast<size_t>(y) * width_ + r.left,
                        screen.pixels + static_cast<size_t>(y) * screen.stride + r.left,
                        sizeof(uint32_t) * (r.right - r.left));
    }
}

// Brings the changed rectangles to each surface that shows part of them. The pixels are already in
// the pool or are copied there first, before any commit, as a compositor may read the buffer from
// then on.
void WaylandDisplay::Present(const FrameBuffer& screen, const Damage& damage) {
    if (dead_)
        return;
    const std::vector<DamageRect>& rects = tiles_.Cover(damage, width_, height_);
    if (screen.pixels != screen_.pixels)
        CopyIntoPool(screen, rects); // the tiles hold every changed pixel
    for (Surface* s : surfaces_) {
        // A surface not yet committed needs nothing here: its first CommitWhole shows the pool as
        // it is then. Covers have no part of the screen.
        if (!s->committed || s->black)
            continue;
        int count = 0;
        const int viewW = s->shows.right - s->shows.left, viewH = s->shows.bottom - s->shows.top;
        for (DamageRect r : rects) {
            // From screen to buffer coordinates. For a view from 100 to 400, damage from 80 to 150
            // becomes 0 to 50; damage from 10 to 50 becomes 0 to -50, which is empty and skipped.
            r.left = std::max(r.left, s->shows.left) - s->shows.left;
            r.top = std::max(r.top, s->shows.top) - s->shows.top;
            r.right = std::min(r.right, s->shows.right) - s->shows.left;
            r.bottom = std::min(r.bottom, s->shows.bottom) - s->shows.top;
            if (!ClipRect(&r, viewW, viewH))
                continue;
            wl_surface_damage_buffer(s->surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
            ++count;
        }
        // A surface the damage does not touch is not committed, sparing the compositor a redraw.
        if (count == 0)
            continue;
        wl_surface_attach(s->surface, s->buffer, 0, 0);
        wl_surface_commit(s->surface);
        Sent(count + 2);
    }
    Flush();
}

// The reverse of the magnification: a view of 300 pixels starting at 100, on a surface 200 wide,
// has 1.5 pixels to the unit, so sx 50.5 is 75.75, rounded down to 75, and x is 175. The result is
// clamped to the screen, as a pointer can be reported at the very edge. A surface without a size
// yet counts one to one.
void WaylandDisplay::ToProgram(const Surface* s, double sx, double sy, int* x, int* y) const {
    const int viewW = s->shows.right - s->shows.left, viewH = s->shows.bottom - s->shows.top;
    double fx = s->surfaceWidth > 0 ? static_cast<double>(viewW) / s->surfaceWidth : 1;
    double fy = s->surfaceHeight > 0 ? static_cast<double>(viewH) / s->surfaceHeight : 1;
    *x = s->shows.left + static_cast<int>(std::floor(sx * fx));
    *y = s->shows.top + static_cast<int>(std::floor(sy * fy));
    *x = std::clamp(*x, 0, width_ - 1);
    *y = std::clamp(*y, 0, height_ - 1);
}

// The request is remembered, so a grab for a window not yet shown takes effect when ShowHostWindow
// calls UpdateLock. An id of 0 lets go. The result tells whether a lock is held or an inhibitor
// exists right after the request.
bool WaylandDisplay::GrabInput(uint16_t id) {
    grabFor_ = id;
    UpdateLock();
    Flush();
    return inhibitor_ != nullptr || lockState_.Holding();
}

// Compares what is wanted now (the grabbing window is a saver, shown, on a live connection) with
// what is held, and asks for or gives up the difference. Whatever changes one of these has to call
// it; calling it without a change makes no new inhibitor.
void WaylandDisplay::UpdateLock() {
    const HostWindow* w = grabFor_ ? Find(grabFor_) : nullptr;
    const bool wanted = w && w->shown && w->kind == Kind::Saver && !dead_;
    // The session lock first: while it holds, the compositor shows nothing but its surfaces
    // (the saver's picture on the program's output, black on the others) and gives input to
    // nobody else, its own key bindings included.
    if (sessionLocks_ && !lockState_.Refused()) {
        Act(lockState_.Want(wanted));
        // The state can turn to refused within the call above, and then the inhibitor below takes
        // over at once.
        if (!lockState_.Refused())
            return;
    }
    if (wanted && !inhibitor_) {
        if (inhibitManager_) {
            inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(inhibitManager_);
            Sent(1);
        } else if (!lockSaid_) {
            lockSaid_ = true;
            Say("Wayland: the compositor offers no way to keep input from other clients "
                "(neither ext_session_lock_v1 nor zwlr_input_inhibit_manager_v1); other "
                "windows stay reachable through its own key bindings");
        }
    } else if (!wanted && inhibitor_) {
        zwlr_input_inhibitor_v1_destroy(inhibitor_);
        inhibitor_ = nullptr;
        Sent(1);
    }
}

// Needs lock_ to be set. No commit is made here: the compositor sends a configure for a lock
// surface on its own, and a buffer may be attached only after that. The surface has id 0 even when
// it shows the saver's picture.
Surface* WaylandDisplay::NewLockSurface(Output* output, bool black) {
    auto* s = new Surface;
    s->display = this;
    s->black = black;
    s->surface = wl_compositor_create_surface(compositor_);
    s->lockSurface = ext_session_lock_v1_get_lock_surface(lock_, s->surface, output->output);
    ext_session_lock_surface_v1_add_listener(s->lockSurface, &kLockSurfaceListener, s);
    if (viewporter_)
        s->viewport = wp_viewporter_get_viewport(viewporter_, s->surface);
    if (!black)
        SetScreenView(s, {0, 0, width_, height_});
    surfaces_.push_back(s);
    Sent(5);
    return s;
}

// Carries out what SessionLockState decided; the decisions are made there and the protocol's
// requests here. Each ending clears lock_ and destroys the lock's surfaces.
void WaylandDisplay::Act(SessionLockState::Action action) {
    using Action = SessionLockState::Action;
    auto dropSurfaces = [&] {
        // Collected first, because DestroySurface removes from surfaces_ and would upset a loop
        // over it.
        std::vector<Surface*> locks;
        for (Surface* s : surfaces_)
            if (s->lockSurface)
                locks.push_back(s);
        for (Surface* s : locks)
            DestroySurface(s);
    };
    switch (action) {
    case Action::None: return;
    case Action::Lock:
        lock_ = ext_session_lock_manager_v1_lock(sessionLocks_);
        ext_session_lock_v1_add_listener(lock_, &kLockListener, this);
        // Every output gets a surface at once, without waiting for the lock to be confirmed: the
        // picture on the program's output, black on the rest.
        for (Output* o : outputs_)
            NewLockSurface(o, o != output_);
        Sent(1);
        return;
    case Action::UnlockAndDestroy:
        // Unlocking comes before the surfaces go; destroyed while the lock still held, they would
        // leave the outputs blank.
        ext_session_lock_v1_unlock_and_destroy(lock_);
        lock_ = nullptr;
        dropSurfaces();
        Sent(1);
        Roundtrip(); // the compositor has unlocked before anything else happens
        return;
    case Action::Destroy:
        // Gives up the lock object without asking for an unlock, unlike the case above.
        ext_session_lock_v1_destroy(lock_);
        lock_ = nullptr;
        dropSurfaces();
        Sent(1);
        return;
    }
}

// The confirmation can itself call for an action, for instance when the lock is no longer wanted
// by the time it comes, so the answer goes through Act.
void WaylandDisplay::SessionLocked() {
    Act(lockState_.Locked());
}

void WaylandDisplay::SessionLockFinished() {
    // Refused (another client holds the lock) or taken away: the input inhibitor, if any,
    // serves from here on.
    Act(lockState_.Finished());
    UpdateLock();
}

// The wish is remembered even while the pointer is over none of our surfaces; ShowPointer then
// does nothing, and the next PointerEnter applies it.
void WaylandDisplay::SetPointerVisible(bool visible) {
    pointerHidden_ = !visible;
    ShowPointer();
    Flush();
}

} // namespace platform

// The Wayland display's private class, shared by its source files (connection, surfaces,
// input, capture). Nothing outside this folder includes it.
#pragma once

#include "platform/display/display.h"
#include "platform/display/terminate_signals.h"
#include "platform/display/wayland/damage_tiles.h"
#include "platform/display/wayland/wayland_display.h"

#include "ext-session-lock-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "platform/display/wayland/session_lock_state.h"
#include "viewporter-client-protocol.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

// A buffer's memory: a shared-memory file mapped here, and the compositor's pool over it.
struct ShmArea {
    int fd = -1;
    size_t size = 0;
    uint32_t* pixels = nullptr;
    wl_shm_pool* pool = nullptr;
    bool Make(wl_shm* shm, size_t bytes);
    void Free();
};

class WaylandDisplay : public Display {
  public:
    WaylandDisplay(wl_display* dpy, const WaylandOptions& options);
    ~WaylandDisplay() override;
    bool Init(std::string* error);

    int ScreenWidth() override { return width_; }
    int ScreenHeight() override { return height_; }
    using Display::CaptureDesktop;
    void CaptureDesktop(FrameBuffer& into, const DamageRect& area) override;
    bool CreateHostWindow(uint16_t id) override;
    void MoveHostWindow(uint16_t id, const DamageRect& was) override;
    void ShowHostWindow(uint16_t id) override;
    void RaiseHostWindow(uint16_t id) override;
    void DestroyHostWindow(uint16_t id) override;
    uint32_t* LendFrame(int width, int height) override;
    bool WantsFrameLent() override;
    void Present(const FrameBuffer& screen, const Damage& damage) override;
    uint32_t Now() override;
    bool WaitForInput(Deadline deadline, InputEvent* event) override;
    bool PollInput(InputEvent* event) override;
    void GetPointer(int* x, int* y) override;
    void WarpPointer(int x, int y) override;
    void SetPointerVisible(bool visible) override;
    bool GrabInput(uint16_t id) override;
    bool ClosedByUser() override { return closedByUser_; }

    // Listener entry points (the C callbacks forward here).
    void Global(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void GlobalRemoved(uint32_t name);

    // A surface of ours: a layer surface (the saver, a cover) or a toplevel.
    struct Surface {
        WaylandDisplay* display = nullptr;
        uint16_t id = 0; // the program's window; 0 for a cover
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        ext_session_lock_surface_v1* lockSurface = nullptr;
        xdg_surface* xdgSurface = nullptr;
        xdg_toplevel* toplevel = nullptr;
        xdg_popup* popup = nullptr;
        zxdg_toplevel_decoration_v1* decoration = nullptr;
        wp_viewport* viewport = nullptr;
        wp_fractional_scale_v1* fractional = nullptr;
        int scale120 = 0; // the scale the compositor prefers for it, in 120ths; 0: unknown
        wl_buffer* buffer = nullptr;
        // The area of the program's screen its buffer shows.
        DamageRect shows = {0, 0, 0, 0};
        int surfaceWidth = 0, surfaceHeight = 0; // its size on the output (layer: configured)
        bool configured = false;
        bool committed = false; // a buffer is attached
        bool black = false;     // a cover: shows black
        bool closed = false;
        ShmArea own; // a cover's or a copy's memory, when not a view of the screen
    };

    struct Output {
        WaylandDisplay* display = nullptr;
        wl_output* output = nullptr;
        zxdg_output_v1* xdgOutput = nullptr;
        uint32_t globalName = 0;
        std::string name;
        int modeWidth = 0, modeHeight = 0;
        int scale = 1;
        // The saver's black cover of this output (outputs other than the program's).
        Surface* cover = nullptr;
    };

    // Connection-level events.
    void LayerConfigure(Surface* s, uint32_t serial, uint32_t width, uint32_t height);
    void LayerClosed(Surface* s);
    void LockSurfaceConfigure(Surface* s, uint32_t serial, uint32_t width, uint32_t height);
    void SessionLocked();
    void SessionLockFinished();
    void XdgConfigure(Surface* s, uint32_t serial);
    void ToplevelClose(Surface* s);
    void PreferredScale(Surface* s, uint32_t scale120);
    // Input (wayland_input.cpp).
    void ListenToSeat();
    void SeatCapabilities(uint32_t caps);
    void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void PointerLeave(wl_surface* surface);
    void PointerMotion(uint32_t time, wl_fixed_t x, wl_fixed_t y);
    void PointerButton(uint32_t serial, uint32_t time, uint32_t button, uint32_t state);
    void KeyboardKeymap(uint32_t format, int fd, uint32_t size);
    void KeyboardEnter(wl_surface* surface);
    void KeyboardLeave(wl_surface* surface);
    void KeyboardKey(uint32_t serial, uint32_t time, uint32_t key, uint32_t state);
    void KeyboardModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void KeyboardRepeat(int32_t rate, int32_t delay);
    // Capture (wayland_capture.cpp).
    void CaptureBuffer(uint32_t format, uint32_t width, uint32_t height, uint32_t stride);
    void CaptureFlags(uint32_t flags) { captureInverted_ = (flags & 1) != 0; }
    void CaptureEnded(bool ready);

  private:
    // Popup: an untitled window owned by a toplevel (a combo box's list, a menu), placed
    // where the program put it relative to its owner.
    enum class Kind { Saver, Toplevel, Popup, InPicture };
    struct HostWindow {
        uint16_t id = 0;
        Kind kind = Kind::InPicture;
        Surface* surface = nullptr;
        bool shown = false;
    };

    // Connection (wayland_display.cpp).
    bool Roundtrip();
    void Flush();
    void Sent(int requests);
    void Dispatch(); // reads and handles what the socket holds, without blocking
    void ConnectionLost(const std::string& why);
    void Say(const std::string& line) const;
    Output* ProgramOutput();
    uint32_t EventTime(uint32_t compositorTime);
    bool Pop(InputEvent* event);
    void Push(const InputEvent& event) { queue_.push_back(event); }
    void PushTerminate();

    // Surfaces (wayland_surfaces.cpp).
    Surface* NewLayerSurface(Output* output, uint16_t id, bool exclusiveKeyboard);
    Surface* NewToplevel(uint16_t id, const DamageRect& area, const std::string& title,
                         Surface* parent);
    Surface* NewPopup(uint16_t id, const DamageRect& area, Surface* parent);
    void DestroySurface(Surface* s);
    bool SetScreenView(Surface* s, const DamageRect& area);
    void CommitWhole(Surface* s);
    // A toplevel's size on the output: its pixels magnified (WaylandOptions::scale, else the
    // output's whole scale) and shown through the viewport, or else as they are.
    void SizeToplevel(Surface* s);
    void ShowPointer();
    void ShowCovers(bool shown);
    HostWindow* Find(uint16_t id);
    HostWindow* FindSurface(wl_surface* surface);
    HostWindow* ShownSaver();
    // The program's screen position that (sx, sy) on surface `s` shows.
    void ToProgram(const Surface* s, double sx, double sy, int* x, int* y) const;
    void UpdateLock();
    void Act(SessionLockState::Action action);
    Surface* NewLockSurface(Output* output, bool black);
    void CopyIntoPool(const FrameBuffer& screen, const std::vector<DamageRect>& rects);

    // Input (wayland_input.cpp).
    void PushKey(uint32_t keycode, bool press, uint32_t time);
    void ReleasePointer();
    void ReleaseKeyboard();
    void ReleaseInputDevices(); // no input event reaches the display after this
    void RepeatWhenDue();
    void CheckActivation();

    wl_display* dpy_;
    WaylandOptions options_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    uint32_t layerShellVersion_ = 0;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_cursor_image* arrow_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwlr_input_inhibit_manager_v1* inhibitManager_ = nullptr;
    zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
    ext_session_lock_manager_v1* sessionLocks_ = nullptr;
    ext_session_lock_v1* lock_ = nullptr;
    SessionLockState lockState_;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    std::vector<Output*> outputs_;
    TerminateSignals signals_;
    bool dead_ = false;
    bool deadReported_ = false;
    bool closedByUser_ = false;
    int unflushed_ = 0;

    int width_ = 0, height_ = 0; // the program's screen
    Output* output_ = nullptr;   // the output it is
    ShmArea screen_;             // the screen's pixels, lent to the program
    bool lent_ = false;
    DamageTiles tiles_;

    std::map<uint16_t, HostWindow> windows_;
    std::vector<Surface*> surfaces_;
    uint16_t grabFor_ = 0;
    bool lockSaid_ = false;

    // Pointer.
    wl_surface* pointerSurface_ = nullptr;
    uint32_t pointerSerial_ = 0;
    uint32_t buttonSerial_ = 0;
    int buttonsDown_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
    bool pointerHidden_ = false;

    // Keyboard.
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* xkbState_ = nullptr;
    wl_surface* keyboardSurface_ = nullptr;
    bool hadFocus_ = false, active_ = true;
    int32_t repeatRate_ = 25, repeatDelay_ = 600;
    uint32_t repeatKey_ = 0; // the keycode repeating, 0 for none
    uint32_t repeatDue_ = 0;

    // Desktop capture.
    std::vector<uint32_t> desktop_;
    bool desktopTaken_ = false;
    bool desktopMissing_ = false; // taken without screencopy, not yet said
    ShmArea captureArea_;
    wl_buffer* captureBuffer_ = nullptr;
    int captureWidth_ = 0, captureHeight_ = 0, captureStride_ = 0;
    uint32_t captureFormat_ = 0;
    bool captureInverted_ = false;
    int captureState_ = 0; // 0 waiting, 1 ready, -1 failed

    std::deque<InputEvent> queue_;
    bool haveTimeOffset_ = false;
    uint32_t timeOffset_ = 0;

    bool ShouldFail(std::string_view point) const {
        return options_.faults && options_.faults(point);
    }
};

} // namespace platform

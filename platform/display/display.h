// The one narrow interface between the platform and a real (or virtual) screen.
//
// The window system keeps the whole screen's picture in a FrameBuffer of its own; a Display
// only shows it, reports input and keeps time. Two backends exist: headless (virtual clock,
// scripted user, PNG screenshots) and x11 (a real desktop). Nothing above this interface knows
// which one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 32-bit pixels 0x00RRGGBB, rows top to bottom. (A COLORREF is 0x00BBGGRR; GDI converts.)
struct FrameBuffer {
    int width = 0;
    int height = 0;
    int stride = 0; // pixels per row
    uint32_t* pixels = nullptr;
};

struct DamageRect {
    int left, top, right, bottom; // right and bottom exclusive, screen coordinates
};

inline bool RectEmpty(const DamageRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline long long RectArea(const DamageRect& r) {
    return RectEmpty(r) ? 0 : (long long)(r.right - r.left) * (r.bottom - r.top);
}

// Clips `rect` to a width x height screen; false when nothing is left.
inline bool ClipRect(DamageRect* r, int width, int height) {
    r->left = r->left > 0 ? r->left : 0;
    r->top = r->top > 0 ? r->top : 0;
    r->right = r->right < width ? r->right : width;
    r->bottom = r->bottom < height ? r->bottom : height;
    return r->left < r->right && r->top < r->bottom;
}

struct Point16 {
    int16_t x, y; // screen coordinates, always on the screen
};

// Single pixels are recorded in two layers. A pixel restored (filled, or copied back from a
// bitmap) and then drawn over in the same Present is in both, so the under layer goes first.
enum class PointLayer : uint8_t { Under, Over };

// Points of one colour in one layer.
struct ColourPoints {
    uint32_t colour = 0; // 0x00RRGGBB
    PointLayer layer = PointLayer::Under;
    std::vector<Point16> points;
};

// What changed on the screen since the last Present. Shown in this order, it leaves every
// changed pixel as the screen has it:
//   1. the colour groups of the under layer, then those of the over layer;
//   2. rewritten: points written again in a way the layers cannot order (or in more colours
//      than the groups take), in the colour the screen has now;
//   3. rects: areas, from the screen as it is now.
// A point is on the screen and in at most one group of each layer.
struct Damage {
    std::vector<DamageRect> rects;
    // groups[0..groupCount) are in use; a group stays (empty) after a Present, so that the same
    // colours in the next one find their group at once.
    std::vector<ColourPoints> groups;
    size_t groupCount = 0;
    std::vector<Point16> rewritten;

    bool Empty() const {
        if (!rects.empty() || !rewritten.empty())
            return false;
        for (size_t g = 0; g < groupCount; ++g)
            if (!groups[g].points.empty())
                return false;
        return true;
    }
    // Empties every list, keeping the groups (and all storage) for the next Present.
    void Clear() {
        rects.clear();
        for (size_t g = 0; g < groupCount; ++g)
            groups[g].points.clear();
        rewritten.clear();
    }
};

// The most rewritten points a Damage holds: past it the screen records the whole screen as one
// area instead, and files no more points until the next Present. So many (a picture restored
// pixel by pixel) have a colour each, nearly: sent as points they need a request per colour,
// about 0.5 us of the X server's time each, where a whole 1920x1080 image from shared memory
// takes it about 1.2 ms (0.6 ns a pixel, the reference client's), so past about 2,400 colours
// the image is cheaper for the server; and filing each point, then walking them to send them,
// costs the program more than the image (bench/x11/measure.sh --compare).
constexpr size_t kMaxRewrittenPoints = 4096;

// Sees the screen as the window system has shown it, with the display's clock (a recording of
// the run). `damage` names what the last Present changed; null: the whole screen (the first
// call, when watching starts).
class ScreenWatcher {
  public:
    virtual ~ScreenWatcher() = default;
    virtual void Shown(const FrameBuffer& screen, const Damage* damage, uint32_t now) = 0;
};

// Walks `damage` in the order above, the one way a driver shows it:
//   visit.Points(colour, points): each non-empty group, every under group before any over one;
//   visit.Rewritten(points): the rewritten points, if any, each in the colour the frame has now;
//   visit.Area(rect): each area, from the frame as it is now.
template <class Visitor> void ForEachChange(const Damage& damage, Visitor&& visit) {
    for (PointLayer layer : {PointLayer::Under, PointLayer::Over})
        for (size_t g = 0; g < damage.groupCount; ++g) {
            const ColourPoints& group = damage.groups[g];
            if (group.layer == layer && !group.points.empty())
                visit.Points(group.colour, group.points);
        }
    if (!damage.rewritten.empty())
        visit.Rewritten(damage.rewritten);
    for (const DamageRect& r : damage.rects)
        visit.Area(r);
}

// Pixel p of `frame` (p on it).
inline uint32_t PixelAt(const FrameBuffer& frame, Point16 p) {
    return frame.pixels[(size_t)p.y * (size_t)frame.stride + (size_t)p.x];
}

// Asks whether this call of a backend's fault point (named as in --fail) must fail. Whoever
// makes a backend hands it in with the backend's options (the launcher passes the platform's
// fault injection), so that a backend depends on nothing above it. Empty: nothing fails.
using FaultCheck = std::function<bool(std::string_view point)>;

// A top-level window of the program, as the host should show it. Place and visibility follow
// the window; the rest is how its host window was made (the window system makes it anew when
// one of those must change, as for a system-modal window).
struct HostWindowDesc {
    uint16_t id = 0; // the window's handle, unique while it exists
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool topmost = false;     // WS_EX_TOPMOST
    bool fullScreen = false;  // covers the whole screen (the saver window)
    bool systemModal = false; // stays above everything, the saver included
    uint16_t owner = 0;       // owning top-level window, 0 for none
    std::string title;
};

// The record of the host windows: one entry for each top-level window that has one, in the
// host's stacking order, bottom first. It is kept once, by the window system, which changes an
// entry and then tells the display through the host-window calls below. A backend reads it
// through the const reference it was handed (Display::UseHostWindows) and keeps only what is
// its own: native handles and the native windows' state. A second copy in each backend could
// only disagree with the window system's; a reference handed once, rather than a description
// in every call, lets Present and the input path look a window up whenever they need it.
class HostWindowList {
  public:
    const HostWindowDesc* Find(uint16_t id) const;
    HostWindowDesc* Find(uint16_t id);
    const std::vector<HostWindowDesc>& BottomFirst() const { return windows_; }

    // The window system's side. A new entry starts on top; Raise puts one on top.
    HostWindowDesc& Add(const HostWindowDesc& desc);
    void Raise(uint16_t id);
    void Remove(uint16_t id);

  private:
    std::vector<HostWindowDesc> windows_;
};

enum class InputKind {
    KeyDown,     // vk, ch (the character the key types, 0 for none), alt
    KeyUp,       // vk, alt
    MouseMove,   // x, y
    ButtonDown,  // button, x, y
    ButtonUp,    // button, x, y
    Deactivated, // another application took the activation
    Activated,   // the activation came back from another application
    Terminate,   // the host asks the program to end (signal, lost connection, script end)
    HotKey,      // the host's hot key was pressed (the active window gets SC_HOTKEY)
};

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    uint16_t vk = 0; // Win16 virtual-key code
    char ch = 0;
    bool alt = false;
    bool shift = false;
    bool control = false;
    int button = 0;    // 1 left, 2 middle, 3 right
    int x = 0, y = 0;  // screen coordinates of the pointer
    uint32_t time = 0; // the display's clock, in ms, when the event happened
};

// Where a wait ends at the latest: a time of the display's clock, or never. Every tick is a
// time a timer can be due at, so "never" is a state of its own, not a reserved tick.
class Deadline {
  public:
    constexpr Deadline(uint32_t at) : at_(at), set_(true) {} // a tick
    static constexpr Deadline Never() { return Deadline(); }
    constexpr bool IsSet() const { return set_; }
    constexpr uint32_t At() const { return at_; }

  private:
    constexpr Deadline() = default;
    uint32_t at_ = 0;
    bool set_ = false;
};

class Display {
  public:
    virtual ~Display() = default;

    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;

    // Fills `area` of `into` (screen coordinates; screen-sized) with the desktop as it was
    // before the program showed anything: the first call, made before any window shows, takes
    // it, and the display keeps it (the window system repaints the desktop from here, with no
    // copy of its own). A host without a desktop gives its own picture (headless: a chosen
    // image or a fixed pattern).
    virtual void CaptureDesktop(FrameBuffer& into, const DamageRect& area) = 0;
    void CaptureDesktop(FrameBuffer& into) {
        CaptureDesktop(into, DamageRect{0, 0, into.width, into.height});
    }

    // The window system's record of the host windows, read by the backend from here on and
    // never changed by it; it outlives every host window it names. Null: none.
    void UseHostWindows(const HostWindowList* list) { hostWindows_ = list; }

    // Each call names an entry of that record, already changed to what the host is to show; a
    // destroyed window's entry goes only after DestroyHostWindow returns. False when the host
    // window could not be made (the connection is gone, the host refused it): the backend then
    // knows no window `id`, and the window system drops the entry.
    virtual bool CreateHostWindow(uint16_t id) = 0;
    // `was`: where the window was before (a backend may move its window by the difference).
    virtual void MoveHostWindow(uint16_t id, const DamageRect& was) = 0;
    virtual void ShowHostWindow(uint16_t id) = 0;  // shown or hidden as the entry says
    virtual void RaiseHostWindow(uint16_t id) = 0; // the entry is on top now
    virtual void DestroyHostWindow(uint16_t id) = 0;
    // The window became the program's active one: its host window takes the keyboard (on a
    // display where nobody else would hand it over, a server without a window manager).
    virtual void ActivateHostWindow(uint16_t /*id*/) {}

    // Memory for a screen frame of width x height pixels (0x00RRGGBB, one row after another)
    // that the display shows areas of with no copy (memory its server reads); null when it has
    // none. It stays valid until the next call or the display's end; its server may read it at
    // any time, so it may show a pixel before the Present that names it, never after.
    virtual uint32_t* LendFrame(int /*width*/, int /*height*/) { return nullptr; }
    // True when the screen would be shown more cheaply from a frame the display lent (lately
    // every Present has sent large areas of it as images). The Screen asks before each
    // Present and moves its frame there.
    virtual bool WantsFrameLent() { return false; }

    // Shows what `damage` names of `screen`; the backend may keep `screen` to repaint exposures.
    virtual void Present(const FrameBuffer& screen, const Damage& damage) = 0;

    // Milliseconds; headless time moves only inside WaitForInput.
    virtual uint32_t Now() = 0;

    // Waits until input arrives or the clock reaches `deadline`. True with *event filled when
    // input arrived; false when the deadline passed.
    virtual bool WaitForInput(Deadline deadline, InputEvent* event) = 0;

    // Takes input that has already arrived without waiting; false when none is there.
    virtual bool PollInput(InputEvent* event) = 0;

    virtual void GetPointer(int* x, int* y) = 0;
    virtual void WarpPointer(int x, int y) = 0; // already clipped to the screen
    virtual void SetPointerVisible(bool visible) = 0;

    // Keyboard and pointer grabbed for host window `id` while it is shown; 0 lets them go. The
    // window system alone decides when (while its full-screen window is up): a backend only
    // obeys. True when both are held after the call. While they are wanted but missing
    // (another client holds one) the backend itself keeps trying for as long as they are
    // wanted, so the caller asks once; a grab ends with its window's destruction; a display
    // hosted in another program's window never grabs.
    virtual bool GrabInput(uint16_t id) = 0;

    // True once the user closed the window the host shows the program in (a preview) and
    // Terminate was reported for it: the run then ends as an ordinary one, not a forced one.
    virtual bool ClosedByUser() { return false; }

    // True when the program's screen is a window that another program gives it (a screen-saver
    // daemon's, a locker's, a preview): no input reaches the program there.
    virtual bool Hosted() const { return false; }

  protected:
    // The record's entry for `id`; an empty one for an id the record does not name.
    const HostWindowDesc& Entry(uint16_t id) const;
    const HostWindowList& Record() const;

  private:
    const HostWindowList* hostWindows_ = nullptr;
};

} // namespace platform

// The X11 display's private class, shared by its source files (connection, windows, input,
// pictures). Nothing outside this folder includes it.
#pragma once

#include "platform/display/display.h"
#include "platform/display/terminate_signals.h"
#include "platform/display/x11/view_scale.h"
#include "platform/display/x11/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {

// How 0x00RRGGBB pixels become the server's pixel values.
struct PixelFormat {
    bool direct = false; // 32 bits per pixel, masks 0xFF0000/0xFF00/0xFF, host byte order
    unsigned long redMask = 0, greenMask = 0, blueMask = 0;
    unsigned long ToPixel(uint32_t rgb) const;
    uint32_t FromPixel(unsigned long pixel) const;
};

class X11Display : public Display {
  public:
    X11Display(::Display* dpy, const X11Options& options);
    ~X11Display() override;
    // Finishes the set-up that can fail; false with a reason in *error.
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
    void ActivateHostWindow(uint16_t id) override;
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
    bool Hosted() const override { return hosted_; }

    // Called by Xlib's fatal-error path: from here on no X call is made. Says once, on
    // stderr, what happened.
    void ConnectionLost(const std::string& why);
    // Called by Xlib for a protocol error on `dpy`, which may be another connection of the
    // process (a test's): only this display's own are recorded.
    void NoteError(::Display* dpy, int code) {
        if (dpy == dpy_)
            lastErrorCode_ = code;
    }

  private:
    // The X window of a host window; what the program asked for is the window system's record
    // (Desc).
    struct HostWindow {
        uint16_t id = 0;
        Window xid = 0;
        bool overrideRedirect = false;
        bool shown = false;
        // Where the X window is on the real screen and how many real pixels show one of the
        // program's: pixel_ for the saver (and everything when not magnifying), more for a
        // magnified window.
        int factor = 1;
        int realX = 0, realY = 0, realWidth = 1, realHeight = 1;
        bool Magnified(int pixel) const { return factor > pixel; }
    };

    // Where pixels of the program's screen go: an X window placed at (x, y) on that screen,
    // width x height of it.
    struct Target {
        Window xid = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    const HostWindowDesc& Desc(const HostWindow& w) const { return Entry(w.id); }
    Target TargetOf(const HostWindow& w) const {
        const HostWindowDesc& d = Desc(w);
        return {w.xid, d.x, d.y, d.width, d.height};
    }

    // Hosted mode (x11_hosted.cpp).
    bool SetUpHost(std::string* error);
    bool CreatePreviewWindow(std::string* error);
    void TranslateHostEvent(XEvent& ev);
    void FollowResize(int width, int height);
    void EndHosting(const std::string& why);
    void TrackHostWindow(uint16_t id);
    Target HostTarget() const { return {host_, 0, 0, width_, height_}; }
    std::string HostName() const;

    // Windows (x11_windows.cpp).
    HostWindow* Find(uint16_t id);
    HostWindow* FindX(Window xid);
    HostWindow* GrabTarget();
    // Sets w's factor and real rectangle from its description.
    void Place(HostWindow& w);
    // The program's screen position that (x, y) in X window `xid` shows; (rootX, rootY) when
    // that is no magnified window of ours.
    void ToProgram(Window xid, int x, int y, int rootX, int rootY, int* outX, int* outY) const;
    // A button held since a press on a magnified window that has moved since (the user drags
    // it): the pointer counts in real pixels from the press, so the window, centred where the
    // program puts it, follows the pointer one to one.
    struct Press {
        bool held = false;
        uint16_t id = 0;
        int rootX = 0, rootY = 0; // where on the real screen
        int x = 0, y = 0;         // and on the program's
        int windowX = 0, windowY = 0;
    };
    Press press_;
    int ResolutionScale() const;
    void SetManagedHints(const HostWindow& w);
    void MakeXWindow(HostWindow& w);
    void KeepSystemModalOnTop();
    void HandFocusOn(const HostWindow& leaving);
    void UpdateGrab();
    void ReleaseGrab();
    bool GrabMissing() const;
    void RetryGrabWhenDue();
    void SayGrabState();
    // One line on stderr, after the program's name.
    void Say(const std::string& line) const;

    // What other clients do to the program's windows, undone (x11_guard.cpp).
    void WatchOtherClients();
    bool Keeping() const;               // the saver's full screen is up
    bool KeepWindows(const XEvent& ev); // true when `ev` was about a window of the root's
    bool Guarded(const HostWindow& w) const { return !hosted_ && w.overrideRedirect; }
    void PutBack(HostWindow& w);
    void MakeAgain(HostWindow& w);
    void UncoverWhenCovered();
    void RefocusWhenLost();
    void RaiseGuarded(const Window* stack, unsigned count);
    std::string Named(const HostWindow& w) const;

    // Input (x11_input.cpp).
    void ReadEvents();
    void Translate(XEvent& ev);
    void TranslateKey(XKeyEvent& key, bool press);
    void CheckActivation();
    uint32_t EventTime(Time serverTime);
    bool Pop(InputEvent* event);
    void Push(const InputEvent& event) { queue_.push_back(event); }

    // Pictures (x11_picture.cpp).
    // An image of width x height in a new segment the server has attached; null when it
    // cannot be had (a server on another machine, or one refusing the segment).
    XImage* CreateSharedImage(int width, int height, XShmSegmentInfo* info);
    void DestroySharedImage(XImage** image, XShmSegmentInfo* info);
    bool CreateMirror(std::string* error);
    void DestroyMirror(); // the strip only: the lent frame stays as long as the display
    // Rows [top, bottom) of view rectangle v of `from` (the program's screen) into the strip.
    void StageRows(const FrameBuffer& from, const DamageRect& v, int top, int bottom);
    // Screen rectangle r of `from` to target t, as images through the strip.
    void SendArea(const Target& t, const DamageRect& screenRect, const FrameBuffer& from);
    // Screen rectangle r of the kept desktop to target t.
    void ShowDesktop(const Target& t, const DamageRect& screenRect);
    // Draws screen points on target t as points in the GC's foreground.
    void DrawPointList(const Target& t, const std::vector<Point16>& points);
    // Puts damage.rewritten into rewritten_ with the colours `view` has for them, sorted by
    // colour; false, with rewritten_ empty, when they have more colours than points pay off
    // for.
    bool SortRewritten(const FrameBuffer& view, const Damage& damage);
    void SendRewritten(const Target& t);
    // Everything in `damage`, in its order, to an unscaled target; the rewritten points as
    // rewritten_ has them sorted, or else as rewrittenBox, one area.
    void SendChanges(const Target& t, const FrameBuffer& view, const Damage& damage,
                     const DamageRect& rewrittenBox);
    // The smallest rectangle holding every changed pixel of `damage` inside `within` (empty
    // when there is none); only the rewritten points' unless `groups`.
    static DamageRect PointBounds(const Damage& damage, const DamageRect& within, bool groups);
    void WaitForShm();
    void Repaint(const Target& t, int x, int y, int width, int height);
    void RepaintAll();
    // The screen rectangle r of `from`, clipped to magnified window w, sent to it.
    void SendMagnified(const HostWindow& w, const FrameBuffer& from, DamageRect r);

    ::Display* dpy_;
    std::string name_; // the display's name, for messages
    X11Options options_;
    int screen_ = 0;
    Window root_ = 0;
    int width_ = 0, height_ = 0;
    int depth_ = 0;
    Visual* visual_ = nullptr;
    PixelFormat format_;
    GC gc_ = nullptr;
    Cursor invisibleCursor_ = 0;
    Atom motifHints_ = 0;
    TerminateSignals signals_;
    bool dead_ = false;
    bool deadReported_ = false;
    // The code of the last X protocol error since it was cleared: errors (a window already
    // gone, a grab refused) are recorded, not fatal.
    int lastErrorCode_ = 0;
    bool ShouldFail(std::string_view point) const {
        return options_.faults && options_.faults(point);
    }

    // Hosted mode: the window the whole screen is shown in (none otherwise), whether it is
    // the display's own (a preview) and what became of it.
    bool hosted_ = false;
    Window host_ = 0;
    bool ownHost_ = false;
    bool hostGone_ = false; // destroyed, or no longer to be drawn in
    bool closedByUser_ = false;
    Atom wmProtocols_ = 0, wmDeleteWindow_ = 0;
    // How the screen maps onto the host window once that has been resized (identity
    // otherwise, and always when not hosted); the view is the window's size.
    ViewScale scale_;
    int mirrorWidth_ = 0, mirrorHeight_ = 0;
    int stripRows_ = 1; // the mirror's height: rows of the view it stages at a time
    int pixel_ = 1;     // X11Options::pixelSize
    int zoom_ = 1;      // X11Options::scale, or the one the X server's resolution asks for
    std::vector<char> magnified_; // the pixels of the image last sent to a magnified window
    // Where a window of the program at (x, y), width x height on its screen is on the real one;
    // one that reaches the screen's right or bottom edge reaches the real one's.
    XRectangle RealPlacement(int x, int y, int width, int height) const;

    std::map<uint16_t, HostWindow> windows_;
    bool pointerHidden_ = false;
    uint16_t grabFor_ = 0;    // the window GrabInput named, 0 for none
    uint16_t activeHost_ = 0; // the window ActivateHostWindow named last
    bool keyboardGrabbed_ = false, pointerGrabbed_ = false;
    Window grabWindow_ = 0; // the window the grabs are for, 0 while none is wanted
    static constexpr uint32_t kGrabRetryMs = 100;
    uint32_t nextGrabTry_ = 0;
    int grabMissingSaid_ = 0; // what was last said missing: 1 the keyboard, 2 the pointer

    // Activation: the program counts as active while the X input focus is on one of its
    // windows; Deactivated/Activated report the changes once it has had the focus.
    bool hadFocus_ = false;
    bool active_ = true;

    std::deque<InputEvent> queue_;
    bool haveTimeOffset_ = false;
    uint32_t timeOffset_ = 0;

    // A strip as wide as the view and stripRows_ high (shared with the server when it can be)
    // that images not taken straight from the lent frame are staged in, and desktop captures
    // read through.
    XImage* mirror_ = nullptr;
    bool shm_ = false;
    XShmSegmentInfo shmInfo_ = {};
    bool shmPending_ = false; // images sent from the strip that the server may still read
    // The screen's frame, lent to the program (LendFrame): areas of it need no strip.
    XImage* frame_ = nullptr;
    XShmSegmentInfo frameShm_ = {};
    int largePresents_ = 0; // Presents in a row that sent an eighth of the screen or more as images
    // The desktop as the first capture found it, kept on the server (0 until then).
    Pixmap desktop_ = 0;
    int desktopWidth_ = 0, desktopHeight_ = 0;
    ViewScale desktopScale_; // how the program's screen mapped onto the view when it was taken
    // The program's screen as of the last Present, kept (as the interface allows) to repaint
    // exposures; forgotten when the last host window goes, since the screen may go with it.
    FrameBuffer lastScreen_;

    // Rewritten points of the Present being sent, with their colours, sorted by colour.
    struct ColouredPoint {
        uint32_t colour;
        Point16 point;
    };
    static constexpr size_t kMaxRewrittenColours = 256;
    std::vector<ColouredPoint> rewritten_;
    std::vector<Point16> run_;
    std::vector<XPoint> xpoints_;
    std::vector<XRectangle> xrects_;
};

} // namespace platform

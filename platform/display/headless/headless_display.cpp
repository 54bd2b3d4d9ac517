// The headless display: the host side of a run in memory.
#include "platform/display/headless/headless_display.h"

#include "platform/display/headless/desktop_picture.h"
#include "platform/display/headless/key_names.h"
#include "platform/display/headless/png_files.h"

#include <win16/user.h>

#include <algorithm>
#include <cstdio>

namespace platform {

// Stands in for a real host screen: a scripted user feeds a time-ordered input queue, and what the
// program presents lands in a pixel buffer that can be written out as PNG. WaitForInput drives it:
// it expands due script actions into queued events, hands one event to the caller, or moves the
// virtual clock to the next thing that can happen. PollInput takes from the same queue but neither
// moves the clock nor runs the script. Present updates the buffer that screenshots are made from.
// Once the run has ended, both input calls answer with Terminate.
std::unique_ptr<HeadlessDisplay> HeadlessDisplay::Create(const HeadlessOptions& options,
                                                         std::string* error) {
    if (options.width <= 0 || options.height <= 0 || options.width > 8192 ||
        options.height > 8192) {
        *error = "the screen size must be between 1x1 and 8192x8192";
        return nullptr;
    }
    std::unique_ptr<HeadlessDisplay> d(new HeadlessDisplay());
    d->options_ = options;
    d->desktop_ = MakeDesktopPicture(options.width, options.height);
    if (!options.desktopPng.empty()) {
        // The picture sits at the top left; where it is smaller than the screen, the built-in
        // desktop shows around it, and what lies outside the screen is cut off.
        Picture picture;
        if (!ReadPng(options.desktopPng, &picture, error))
            return nullptr;
        // Source rows step by the picture's width and target rows by the screen's. An 800x400
        // picture on a 640x480 screen copies 640 pixels of each of 400 rows, and rows 400 to 479
        // keep the built-in desktop.
        int w = std::min(picture.width, options.width);
        int h = std::min(picture.height, options.height);
        for (int y = 0; y < h; ++y)
            std::copy_n(&picture.pixels[(size_t)y * (size_t)picture.width], w,
                        &d->desktop_[(size_t)y * (size_t)options.width]);
    }
    // Without this option signals_ stays null, which TakeSignals checks before using it.
    if (options.endOnSignals) {
        d->signals_ = std::make_unique<TerminateSignals>();
        if (!d->signals_->Ok()) {
            *error = "cannot watch for the signals that end the run";
            return nullptr;
        }
    }
    // A screenshot taken before the first Present therefore shows the bare desktop.
    d->shown_ = d->desktop_;
    d->pointerX_ = d->scriptPointerX_ = options.width / 2;
    d->pointerY_ = d->scriptPointerY_ = options.height / 2;
    return d;
}

int HeadlessDisplay::ScreenWidth() {
    return options_.width;
}
int HeadlessDisplay::ScreenHeight() {
    return options_.height;
}

void HeadlessDisplay::CaptureDesktop(FrameBuffer& into, const DamageRect& area) {
    DamageRect r = area;
    // Clipped to the smaller of the two sizes, because the frame buffer need not match the screen:
    // with both 640 wide, an area from 600 to 700 copies columns 600 to 639.
    if (!ClipRect(&r, std::min(into.width, options_.width), std::min(into.height, options_.height)))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::copy_n(&desktop_[(size_t)y * (size_t)options_.width + (size_t)r.left],
                    r.right - r.left, into.pixels + (size_t)y * (size_t)into.stride + r.left);
}

// Fails only when the options' fault check asks for it; with no check set it succeeds.
bool HeadlessDisplay::CreateHostWindow(uint16_t) {
    return !ShouldFail("CreateHostWindow");
}

void HeadlessDisplay::MoveHostWindow(uint16_t, const DamageRect&) {}

void HeadlessDisplay::ShowHostWindow(uint16_t) {}

void HeadlessDisplay::RaiseHostWindow(uint16_t) {}

// Destroying the window that holds the grab also releases it, so GrabbedFor does not go on naming
// a window that is gone.
void HeadlessDisplay::DestroyHostWindow(uint16_t id) {
    if (grabbedFor_ == id)
        grabbedFor_ = 0;
}

// Shown from the damage alone, in its order, as the X11 display sends it: the frame is read only
// where the damage says so (rewritten points, areas), so a fault in what GDI records for single
// pixels shows here as a wrong picture.
void HeadlessDisplay::Present(const FrameBuffer& screen, const Damage& damage) {
    ++presents_;
    struct Shower {
        HeadlessDisplay& d;
        const FrameBuffer& screen;
        void Show(Point16 p, uint32_t pixel) {
            // Without the width test, x = 640 on a 640-wide screen would be written to the start
            // of the next row.
            if (p.x < d.options_.width && p.y < d.options_.height)
                d.shown_[(size_t)p.y * (size_t)d.options_.width + (size_t)p.x] = pixel;
        }
        void Points(uint32_t colour, const std::vector<Point16>& points) {
            for (Point16 p : points)
                Show(p, colour);
        }
        void Rewritten(const std::vector<Point16>& points) {
            for (Point16 p : points)
                Show(p, PixelAt(screen, p));
        }
        void Area(DamageRect r) {
            const int width = d.options_.width;
            if (!ClipRect(&r, std::min(screen.width, width),
                          std::min(screen.height, d.options_.height)))
                return;
            for (int y = r.top; y < r.bottom; ++y)
                std::copy(screen.pixels + (size_t)y * (size_t)screen.stride + r.left,
                          screen.pixels + (size_t)y * (size_t)screen.stride + r.right,
                          &d.shown_[(size_t)y * (size_t)width + (size_t)r.left]);
        }
    };
    ForEachChange(damage, Shower{*this, screen});
}

uint32_t HeadlessDisplay::Now() {
    return now_;
}

void HeadlessDisplay::QueueInput(uint32_t at, const InputEvent& event) {
    Timed t{at, event};
    t.event.time = at;
    // upper_bound places an event after those with the same time, so equal times keep the order
    // they were queued in. With 10, 20, 20 waiting, a new 20 goes last and a 15 goes second.
    // TakeReadyInput relies on this order, as it looks at the front alone.
    auto pos = std::upper_bound(input_.begin(), input_.end(), at,
                                [](uint32_t a, const Timed& b) { return a < b.at; });
    input_.insert(pos, t);
}

void HeadlessDisplay::Push(const InputEvent& event) {
    QueueInput(now_, event);
}

void HeadlessDisplay::PushKey(InputKind kind, uint16_t vk, char ch, bool alt, bool shift,
                              bool control) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = kind == InputKind::KeyDown ? ch : 0;
    e.alt = alt;
    e.shift = shift;
    e.control = control;
    // Uses the script's pointer rather than pointerX_, which lags behind while scripted mouse
    // events are still waiting in the queue.
    e.x = scriptPointerX_;
    e.y = scriptPointerY_;
    Push(e);
}

void HeadlessDisplay::PushPointerTo(int x, int y) {
    // A click where the script's pointer already is thus queues no move before its press.
    if (x == scriptPointerX_ && y == scriptPointerY_)
        return;
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.x = scriptPointerX_ = x;
    e.y = scriptPointerY_ = y;
    Push(e);
}

// Turns one scripted action into input events at the current time. A key named with
// modifiers is pressed as a person would: modifiers down, key down, key up, modifiers up.
void HeadlessDisplay::Expand(const ScriptAction& a) {
    using K = ScriptAction::Kind;
    // Each event carries the modifiers held once it has happened: for ctrl+shift+a, Ctrl goes down
    // with control set, then Shift with shift and control set, then the key itself.
    auto modifiersDown = [&] {
        if (a.control)
            PushKey(InputKind::KeyDown, VK_CONTROL, 0, false, false, true);
        if (a.shift && a.vk != VK_SHIFT)
            PushKey(InputKind::KeyDown, VK_SHIFT, 0, false, true, a.control);
        if (a.alt)
            PushKey(InputKind::KeyDown, VK_MENU, 0, true, a.shift, a.control);
    };
    // Releases in the reverse order of modifiersDown, each event with the flag of the released key
    // already cleared.
    auto modifiersUp = [&] {
        if (a.alt)
            PushKey(InputKind::KeyUp, VK_MENU, 0, false, a.shift, a.control);
        if (a.shift && a.vk != VK_SHIFT)
            PushKey(InputKind::KeyUp, VK_SHIFT, 0, false, false, a.control);
        if (a.control)
            PushKey(InputKind::KeyUp, VK_CONTROL, 0, false, false, false);
    };
    // A modifier key pressed on its own is held while it is down.
    bool selfAlt = a.vk == VK_MENU, selfShift = a.vk == VK_SHIFT, selfCtrl = a.vk == VK_CONTROL;
    switch (a.kind) {
    case K::Key:
        modifiersDown();
        PushKey(InputKind::KeyDown, a.vk, a.ch, a.alt || selfAlt, a.shift || selfShift,
                a.control || selfCtrl);
        PushKey(InputKind::KeyUp, a.vk, 0, a.alt, a.shift && !selfShift, a.control);
        modifiersUp();
        break;
    // The modifiers stay down after this action; a KeyUp action naming the same ones releases
    // them.
    case K::KeyDown:
        modifiersDown();
        PushKey(InputKind::KeyDown, a.vk, a.ch, a.alt || selfAlt, a.shift || selfShift,
                a.control || selfCtrl);
        break;
    case K::KeyUp:
        PushKey(InputKind::KeyUp, a.vk, 0, a.alt && !selfAlt, a.shift && !selfShift,
                a.control && !selfCtrl);
        modifiersUp();
        break;
    case K::Type:
        // Typed text carries shift as a flag on each key rather than as separate presses.
        for (char c : a.text) {
            // A character that no key types is skipped, and the rest of the text is still typed.
            KeyStroke k;
            if (!KeyForCharacter(c, &k))
                continue;
            PushKey(InputKind::KeyDown, k.vk, c, false, k.shift, false);
            PushKey(InputKind::KeyUp, k.vk, 0, false, k.shift, false);
        }
        break;
    case K::Move: PushPointerTo(a.x, a.y); break;
    case K::Click:
    case K::DoubleClick: {
        PushPointerTo(a.x, a.y);
        // A double click queues down, up, down, up, all stamped with the same virtual time because
        // Push uses now_.
        int presses = a.kind == K::Click ? 1 : 2;
        for (int i = 0; i < presses; ++i) {
            InputEvent e;
            e.button = a.button;
            e.x = a.x;
            e.y = a.y;
            e.kind = InputKind::ButtonDown;
            Push(e);
            e.kind = InputKind::ButtonUp;
            Push(e);
        }
        break;
    }
    case K::Deactivate: {
        InputEvent e;
        e.kind = InputKind::Deactivated;
        e.x = scriptPointerX_;
        e.y = scriptPointerY_;
        Push(e);
        break;
    }
    case K::HotKey: {
        InputEvent e;
        e.kind = InputKind::HotKey;
        Push(e);
        break;
    }
    case K::Screenshot: {
        std::string error;
        if (!WriteScreenshot(a.text, &error)) {
            errors_.push_back(error);
            std::fprintf(stderr, "screenshot at %u ms not written: %s\n", (unsigned)a.at,
                         error.c_str());
        }
        break;
    }
    // Only sets a flag; WaitForInput ends the run when it leaves its loop over the due actions.
    case K::Quit: quitRequested_ = true; break;
    }
}

bool HeadlessDisplay::TakeReadyInput(InputEvent* event) {
    if (input_.empty() || input_.front().at > now_)
        return false;
    *event = input_.front().event;
    input_.pop_front();
    // The reported pointer moves when the program takes a mouse event, not when it is queued, so
    // GetPointer agrees with the input the program has seen.
    if (event->kind == InputKind::MouseMove || event->kind == InputKind::ButtonDown ||
        event->kind == InputKind::ButtonUp) {
        pointerX_ = event->x;
        pointerY_ = event->y;
    }
    return true;
}

void HeadlessDisplay::EndRun(InputEvent* event) {
    // This flag stays set, so later waits and polls give Terminate again, and input still queued
    // is no longer handed out.
    ended_ = true;
    *event = InputEvent();
    event->kind = InputKind::Terminate;
    event->time = now_;
    event->x = pointerX_;
    event->y = pointerY_;
}

// The virtual clock only counts up from 0, so its times compare as plain numbers; "never" is
// past every one of them.
bool HeadlessDisplay::WaitForInput(Deadline deadline, InputEvent* event) {
    constexpr uint64_t kNever = UINT64_MAX;
    const uint64_t until = deadline.IsSet() ? deadline.At() : kNever;
    while (true) {
        TakeSignals();
        // Actions due now. A screenshot or quit waits for the input scripted before it.
        const auto& script = options_.script;
        while (!ScriptDone() && script[nextAction_].at <= now_) {
            const ScriptAction& a = script[nextAction_];
            bool barrier =
                a.kind == ScriptAction::Kind::Screenshot || a.kind == ScriptAction::Kind::Quit;
            // Example: "a" typed and a screenshot, both at 100 ms. The first wait queues key down
            // and key up, stops here and returns the key down; the second returns the key up; the
            // third finds the queue empty and takes the screenshot.
            if (barrier && !input_.empty() && input_.front().at <= now_)
                break;
            ++nextAction_;
            Expand(a);
        }
        if (ended_ || quitRequested_) {
            forcedEnd_ = true;
            EndRun(event);
            return true;
        }
        if (TakeReadyInput(event))
            return true;
        // Comes after TakeReadyInput, so the last event has been handed out by an earlier call.
        // Input queued for a later time also keeps the run alive.
        if (options_.endWhenScriptDone && ScriptDone() && input_.empty()) {
            forcedEnd_ = true;
            EndRun(event);
            return true;
        }
        uint64_t next = until;
        if (!ScriptDone())
            next = std::min<uint64_t>(next, script[nextAction_].at);
        if (!input_.empty())
            next = std::min<uint64_t>(next, input_.front().at);
        // Something due exactly at the limit still happens. With a limit of 1000 and the next
        // event at 1500, the clock stops at 1000 and the run ends; a wait with nothing ahead also
        // ends here, since kNever exceeds any limit.
        if (options_.maxTime != 0 && next > options_.maxTime) {
            now_ = std::max(now_, options_.maxTime);
            forcedEnd_ = true;
            EndRun(event);
            return true;
        }
        if (next == kNever) {
            EndRun(event); // nothing could ever end this wait
            return true;
        }
        // On a tie, input and script go before the deadline: with both a deadline and an event at
        // 500, the clock moves to 500 and the next pass returns the event.
        bool deadlineFirst = next == until && (input_.empty() || input_.front().at > until) &&
                             (ScriptDone() || script[nextAction_].at > until);
        if (deadlineFirst) {
            // The max keeps the clock from running backwards when the deadline has already passed:
            // at 500 with a deadline of 300, it stays at 500.
            now_ = static_cast<uint32_t>(std::max<uint64_t>(now_, until));
            return false;
        }
        now_ = static_cast<uint32_t>(std::max<uint64_t>(now_, next));
    }
}

// A signal that came ends the run at the program's next look at its input.
void HeadlessDisplay::TakeSignals() {
    if (signals_ && signals_->Drain()) {
        ended_ = true;
        forcedEnd_ = true;
    }
}

bool HeadlessDisplay::PollInput(InputEvent* event) {
    TakeSignals();
    if (ended_) {
        EndRun(event);
        return true;
    }
    return TakeReadyInput(event);
}

void HeadlessDisplay::GetPointer(int* x, int* y) {
    *x = pointerX_;
    *y = pointerY_;
}

void HeadlessDisplay::WarpPointer(int x, int y) {
    // Both pointers move together so that later scripted keys carry the new position. The result
    // is kept on the screen: x = 700 becomes 639 at width 640. No move event is queued.
    pointerX_ = scriptPointerX_ = std::clamp(x, 0, options_.width - 1);
    pointerY_ = scriptPointerY_ = std::clamp(y, 0, options_.height - 1);
}

void HeadlessDisplay::SetPointerVisible(bool visible) {
    pointerVisible_ = visible;
}
bool HeadlessDisplay::GrabInput(uint16_t id) {
    // Logged before the outcome is known, so refused requests are listed too. A refused one also
    // drops an earlier grab.
    grabCalls_.push_back(id);
    // Nothing else here could hold the input: any window the record names can have it.
    grabbedFor_ = Record().Find(id) ? id : 0;
    return grabbedFor_ != 0;
}

bool HeadlessDisplay::WriteScreenshot(const std::string& file, std::string* error) const {
    // The width serves as the stride as well, because shown_ has no padding between rows.
    return WritePng(file, shown_.data(), options_.width, options_.height, options_.width, error);
}

} // namespace platform

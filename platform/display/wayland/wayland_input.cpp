// Input: the seat's pointer and keyboard (keymaps through xkbcommon, the compositor's repeat
// rate) become the display's InputEvents, with the X11 display's virtual keys and characters.
#include "platform/display/wayland/wayland_display_impl.h"
#include "platform/display/wayland/xkb_keys.h"

#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// Each listener below is registered with the display itself as its data, so this cast holds only
// while the add_listener calls keep passing `this`.
WaylandDisplay* D(void* data) {
    return static_cast<WaylandDisplay*>(data);
}

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
    D(data)->PointerEnter(serial, surface, x, y);
}
void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    D(data)->PointerLeave(surface);
}
void OnPointerMotion(void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    D(data)->PointerMotion(time, x, y);
}
void OnPointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
                     uint32_t state) {
    D(data)->PointerButton(serial, time, button, state);
}
// Scrolling is not passed on to the program. The empty handlers have to exist all the same,
// because the client library calls straight through the listener's slots.
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnPointerAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
// The order of the entries is the protocol's order of events, not a choice made here: a handler in
// the wrong slot would be called with another event's arguments.
const wl_pointer_listener kPointerListener = {
    OnPointerEnter,        OnPointerLeave,       OnPointerMotion,     OnPointerButton,
    OnPointerAxis,         OnPointerFrame,       OnPointerAxisSource, OnPointerAxisStop,
    OnPointerAxisDiscrete, OnPointerAxisValue120};

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int fd, uint32_t size) {
    D(data)->KeyboardKeymap(format, fd, size);
}
// The array of keys already held when the focus arrives is dropped, so the program sees no KeyDown
// for a key pressed elsewhere.
void OnKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    D(data)->KeyboardEnter(surface);
}
void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
    D(data)->KeyboardLeave(surface);
}
void OnKey(void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key, uint32_t state) {
    D(data)->KeyboardKey(serial, time, key, state);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
    D(data)->KeyboardModifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    D(data)->KeyboardRepeat(rate, delay);
}
const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                                OnKey,    OnModifiers,     OnRepeatInfo};

void OnSeatCapabilities(void* data, wl_seat*, uint32_t caps) {
    D(data)->SeatCapabilities(caps);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

} // namespace

void WaylandDisplay::ListenToSeat() {
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

// `caps` is the whole set the seat has now, not a change to it. Each device is therefore fetched
// when its bit is set and we hold none, and given up when the bit has gone; a repeated event with
// the same bits does nothing.
void WaylandDisplay::SeatCapabilities(uint32_t caps) {
    // Devices come and go (a virtual keyboard exists only while its client types).
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && pointer_) {
        ReleasePointer();
    }
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && keyboard_) {
        ReleaseKeyboard();
    }
}

// The release request came with a later version of the pointer interface; on an older one only the
// client's own object can be destroyed. Requires a non-null pointer_. The surface and the button
// count go too, since no leave or button release will come from a device that is gone.
void WaylandDisplay::ReleasePointer() {
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer_);
    else
        wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    pointerSurface_ = nullptr;
    buttonsDown_ = 0;
}

// Works as ReleasePointer does. The repeating key must be cleared, or RepeatWhenDue would go on
// pressing a key whose release can no longer arrive. The keymap and its state stay until a new
// keymap replaces them.
void WaylandDisplay::ReleaseKeyboard() {
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard_);
    else
        wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    keyboardSurface_ = nullptr;
    repeatKey_ = 0;
}

void WaylandDisplay::ReleaseInputDevices() {
    if (pointer_)
        ReleasePointer();
    if (keyboard_)
        ReleaseKeyboard();
}

void WaylandDisplay::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x,
                                  wl_fixed_t y) {
    // Kept because wl_pointer_set_cursor is honoured only with the serial of the latest enter;
    // ShowPointer may need it long after this event.
    pointerSerial_ = serial;
    pointerSurface_ = surface;
    // The cursor's image is undefined after an enter until the client sets one, so it is set each
    // time.
    ShowPointer();
    // Entering is no motion (as on X11): the pointer's place is noted, not reported.
    for (Surface* s : surfaces_) {
        if (s->surface == surface && !s->black && !options_.preview)
            ToProgram(s, wl_fixed_to_double(x), wl_fixed_to_double(y), &pointerX_, &pointerY_);
    }
}

void WaylandDisplay::ShowPointer() {
    // Over the program's surfaces the pointer is the program's to show: hidden, or an arrow.
    if (!pointer_ || !pointerSurface_ || dead_)
        return;
    if (pointerHidden_ || !arrow_) {
        // A null cursor surface hides the pointer.
        wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
    } else {
        // The hotspot is in the image's pixels while the request wants surface units: a hotspot at
        // 8 on an output of scale 2 is passed as 4.
        const int scale = output_ ? output_->scale : 1;
        wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_,
                              static_cast<int32_t>(arrow_->hotspot_x) / scale,
                              static_cast<int32_t>(arrow_->hotspot_y) / scale);
    }
    Sent(1);
}

// The surface is compared so that a late leave of one surface does not undo the enter of another.
// The button count starts over, since a release that happens elsewhere is not reported here.
void WaylandDisplay::PointerLeave(wl_surface* surface) {
    if (pointerSurface_ == surface)
        pointerSurface_ = nullptr;
    buttonsDown_ = 0;
}

void WaylandDisplay::PointerMotion(uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    if (options_.preview || !pointerSurface_)
        return; // a preview reports no input: the program is only shown there
    InputEvent event;
    event.kind = InputKind::MouseMove;
    bool cover = false;
    for (Surface* s : surfaces_) {
        if (s->surface != pointerSurface_)
            continue;
        if (s->black) {
            // Over another output's cover: any movement there is the user's.
            cover = true;
            // Positions on a cover mean nothing on the program's screen, so the noted place is
            // shifted by 8 pixels to make a visible movement, wrapping at the right edge: with a
            // width of 640, 636 becomes 4. The max avoids a division by zero.
            pointerX_ = (pointerX_ + 8) % std::max(width_, 1);
        } else {
            ToProgram(s, wl_fixed_to_double(x), wl_fixed_to_double(y), &pointerX_, &pointerY_);
        }
    }
    (void)cover;
    event.x = pointerX_;
    event.y = pointerY_;
    event.time = EventTime(time);
    // Only the latest of a run of motions matters, as with the platform's coalesced moves.
    if (!queue_.empty() && queue_.back().kind == InputKind::MouseMove)
        queue_.back() = event;
    else
        Push(event);
}

// Button events carry no position, so the place noted by the last enter or motion is reported. The
// modifiers are read from the keyboard's state as it is now.
void WaylandDisplay::PointerButton(uint32_t serial, uint32_t time, uint32_t button,
                                   uint32_t state) {
    if (options_.preview)
        return;
    int b = button == BTN_LEFT ? 1 : button == BTN_MIDDLE ? 2 : button == BTN_RIGHT ? 3 : 0;
    if (b == 0)
        return; // wheels and extra buttons: the platform knows three
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (down) {
        // The compositor accepts an interactive move only with the serial of a press, so
        // MoveHostWindow needs the latest one.
        buttonSerial_ = serial;
        // The count can have been reset while a button was down (a leave, or a drag handed to the
        // compositor), so a release must not take it below zero.
        ++buttonsDown_;
    } else if (buttonsDown_ > 0) {
        --buttonsDown_;
    }
    InputEvent event;
    event.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp;
    event.button = b;
    event.x = pointerX_;
    event.y = pointerY_;
    if (xkbState_) {
        // The query returns -1 for a modifier the keymap lacks, hence the comparison with 0 rather
        // than a plain test.
        event.alt =
            xkb_state_mod_name_is_active(xkbState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
        event.shift = xkb_state_mod_name_is_active(xkbState_, XKB_MOD_NAME_SHIFT,
                                                   XKB_STATE_MODS_EFFECTIVE) > 0;
        event.control = xkb_state_mod_name_is_active(xkbState_, XKB_MOD_NAME_CTRL,
                                                     XKB_STATE_MODS_EFFECTIVE) > 0;
    }
    event.time = EventTime(time);
    Push(event);
}

// The descriptor is ours to close on every path, the refused format included. The new keymap and
// its state are both built before the old ones are let go, so a failure at any step leaves the
// keyboard working with the previous pair.
void WaylandDisplay::KeyboardKeymap(uint32_t format, int fd, uint32_t size) {
    // Each new keymap replaces the last (a virtual keyboard sends its own when it starts).
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
        close(fd);
        return;
    }
    // A private mapping is what newer seat versions demand, since the compositor may share one
    // sealed file among clients. The mapping outlives the descriptor, which is closed at once.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    // The text normally ends in a NUL counted in `size`; strnlen leaves it out and never reads
    // past the mapping.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap)
        return;
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        xkb_keymap_unref(keymap);
        return;
    }
    if (xkbState_)
        xkb_state_unref(xkbState_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    xkbState_ = state;
    // A keycode held under the old keymap may mean something else, or not repeat, under the new
    // one.
    repeatKey_ = 0;
}

// Only notes the surface. The program learns of a change through CheckActivation, once a batch of
// events has been handled.
void WaylandDisplay::KeyboardEnter(wl_surface* surface) {
    keyboardSurface_ = surface;
}

void WaylandDisplay::KeyboardLeave(wl_surface* surface) {
    if (keyboardSurface_ == surface)
        keyboardSurface_ = nullptr;
    repeatKey_ = 0;
}

// active_ starts out true and hadFocus_ false: before the first enter nothing is reported, the
// first enter changes nothing, a later leave gives Deactivated and the next enter Activated.
void WaylandDisplay::CheckActivation() {
    // The program is active while one of its surfaces has the keyboard; a leave followed by
    // an enter of another of ours within the same read is no change.
    bool ours = false;
    for (Surface* s : surfaces_)
        ours = ours || (keyboardSurface_ && s->surface == keyboardSurface_);
    if (ours)
        hadFocus_ = true;
    if (!hadFocus_ || ours == active_ || options_.preview)
        return;
    active_ = ours;
    InputEvent event;
    event.kind = ours ? InputKind::Activated : InputKind::Deactivated;
    event.time = Now();
    event.x = pointerX_;
    event.y = pointerY_;
    Push(event);
}

void WaylandDisplay::KeyboardKey(uint32_t, uint32_t time, uint32_t key, uint32_t state) {
    if (options_.preview || !xkbState_)
        return;
    const bool press = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    // For example, evdev key 30 is xkb keycode 38.
    const uint32_t code = key + 8; // evdev to xkb
    PushKey(code, press, EventTime(time));
    // A new repeating key takes over from the last one. Pressing a key that does not repeat leaves
    // the current repeat running, and only the release of the repeating key itself ends it.
    if (press && xkb_keymap_key_repeats(keymap_, code) && repeatRate_ > 0) {
        repeatKey_ = code;
        repeatDue_ = Now() + static_cast<uint32_t>(repeatDelay_);
    } else if (!press && repeatKey_ == code) {
        repeatKey_ = 0;
    }
}

// Shared by real key events and by repeats, so both get their virtual key, character and modifiers
// from the same current xkb state.
void WaylandDisplay::PushKey(uint32_t code, bool press, uint32_t time) {
    const KeyMeaning m = MeaningOf(xkbState_, code, press);
    InputEvent event;
    event.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
    event.vk = m.vk;
    event.ch = m.ch;
    event.alt = m.alt;
    event.shift = m.shift;
    event.control = m.control;
    event.x = pointerX_;
    event.y = pointerY_;
    event.time = time;
    Push(event);
}

// The signed difference keeps the test right when the 32-bit millisecond clock wraps: with the
// time at 0xFFFFFFFE and the repeat due at 5 it is -7, so not yet due.
void WaylandDisplay::RepeatWhenDue() {
    if (!repeatKey_ || !xkbState_ || static_cast<int32_t>(Now() - repeatDue_) < 0)
        return;
    // Held keys repeat as presses only, with no release between them.
    PushKey(repeatKey_, true, Now());
    // The next repeat is counted from the last due time, not from now, so small delays do not slow
    // the rate: 25 a second is one every 40 ms. If that time has passed too, the missed repeats
    // are dropped: due at 1000 but handled at 1100, the next comes at 1140, not in a burst.
    repeatDue_ += static_cast<uint32_t>(1000 / std::max(repeatRate_, 1));
    if (static_cast<int32_t>(Now() - repeatDue_) > 0)
        repeatDue_ = Now() + static_cast<uint32_t>(1000 / std::max(repeatRate_, 1));
}

// The compositor sends the complete masks, and the state takes its modifiers from here alone; key
// events do not update it.
void WaylandDisplay::KeyboardModifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                                       uint32_t group) {
    if (xkbState_)
        xkb_state_update_mask(xkbState_, depressed, latched, locked, 0, 0, group);
}

// A rate of 0 is the compositor's way of turning repeat off, so a key already repeating stops as
// well.
void WaylandDisplay::KeyboardRepeat(int32_t rate, int32_t delay) {
    repeatRate_ = rate;
    repeatDelay_ = delay;
    if (rate <= 0)
        repeatKey_ = 0;
}

} // namespace platform

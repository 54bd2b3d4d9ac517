/*
 * Checks how MeaningOf turns an xkb key and the keyboard's state into a Windows virtual key, a
 * character and the Alt, Shift and Control flags. Each case builds a Keyboard for its layout,
 * brings Num Lock and the held keys into position, and then asks about one key, first as a press
 * and then as a release.
 */
#include "platform/display/wayland/xkb_keys.h"

#include <win16/user.h>

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <vector>

namespace platform {
namespace {

// xkb keycodes of the evdev rules lie 8 above the kernel's: KEY_A is 30, so its xkb code is 38.
constexpr uint32_t Xkb(int evdev) {
    return static_cast<uint32_t>(evdev) + 8;
}

// Owns a context, keymap and state for one layout. If the layout cannot be compiled, keymap and
// state stay null, so a test must check state before using it; the destructor copes with either.
struct Keyboard {
    explicit Keyboard(const char* layout) {
        xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        state = keymap ? xkb_state_new(keymap) : nullptr;
    }
    ~Keyboard() {
        if (state)
            xkb_state_unref(state);
        if (keymap)
            xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    // Num Lock toggles on a press and stays on after the release, so a tap is enough to set it.
    // Shift, Ctrl and Alt act only while down and are pressed without a release instead.
    void Tap(int evdev) {
        xkb_state_update_key(state, Xkb(evdev), XKB_KEY_DOWN);
        xkb_state_update_key(state, Xkb(evdev), XKB_KEY_UP);
    }
    xkb_context* context;
    xkb_keymap* keymap;
    xkb_state* state;
};

TEST(XkbKeys, KeysMeanWhatTheyMeanOnX11) {
    struct Case {
        const char* what;
        const char* layout;
        std::vector<int> held; // held down before the key
        bool numLock;
        int key;
        uint16_t vk;
        char ch;
        bool alt, shift, control;
    } cases[] = {
        {"a", "us", {}, false, KEY_A, 'A', 'a', false, false, false},
        {"Shift+a", "us", {KEY_LEFTSHIFT}, false, KEY_A, 'A', 'A', false, true, false},
        {"Shift+1 is still the 1 key",
         "us",
         {KEY_LEFTSHIFT},
         false,
         KEY_1,
         '1',
         '!',
         false,
         true,
         false},
        {"Ctrl+a types a control character",
         "us",
         {KEY_LEFTCTRL},
         false,
         KEY_A,
         'A',
         0x01,
         false,
         false,
         true},
        {"Alt+a", "us", {KEY_LEFTALT}, false, KEY_A, 'A', 'a', true, false, false},
        {"Alt itself", "us", {}, false, KEY_LEFTALT, VK_MENU, 0, true, false, false},
        {"Escape", "us", {}, false, KEY_ESC, VK_ESCAPE, 0x1B, false, false, false},
        {"Enter", "us", {}, false, KEY_ENTER, VK_RETURN, '\r', false, false, false},
        {"keypad Enter", "us", {}, false, KEY_KPENTER, VK_RETURN, '\r', false, false, false},
        {"F1", "us", {}, false, KEY_F1, VK_F1, 0, false, false, false},
        {"keypad 1 without Num Lock", "us", {}, false, KEY_KP1, VK_END, 0, false, false, false},
        {"keypad 1 with Num Lock", "us", {}, true, KEY_KP1, VK_NUMPAD1, '1', false, false, false},
        {"the layout names the key", "de", {}, false, KEY_Z, 'Y', 'y', false, false, false},
        {"a Latin-1 character",
         "de",
         {},
         false,
         KEY_SEMICOLON,
         0,
         static_cast<char>(0xF6),
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new keyboard for each case keeps held modifiers and Num Lock from leaking into the
        // next one.
        Keyboard k(c.layout);
        ASSERT_NE(k.state, nullptr) << "no keymap for " << c.layout;
        if (c.numLock)
            k.Tap(KEY_NUMLOCK);
        for (int key : c.held)
            xkb_state_update_key(k.state, Xkb(key), XKB_KEY_DOWN);
        // The test never feeds the key itself to the state, only the keys held before it. In the
        // "Alt itself" case nothing is held, yet alt must be true, so MeaningOf has to count the
        // key being pressed.
        KeyMeaning m = MeaningOf(k.state, Xkb(c.key), true);
        EXPECT_EQ(m.vk, c.vk);
        // The character follows layout and modifiers while vk may not: Shift+1 gives '!' but still
        // vk '1'. On the German layout KEY_SEMICOLON gives 0xF6 with vk 0, so a key without a
        // virtual key can still type.
        EXPECT_EQ(m.ch, c.ch);
        EXPECT_EQ(m.alt, c.alt);
        EXPECT_EQ(m.shift, c.shift);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(MeaningOf(k.state, Xkb(c.key), false).ch, 0) << "a release types nothing";
    }
}

} // namespace
} // namespace platform

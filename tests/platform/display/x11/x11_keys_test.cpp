// Key symbols to virtual-key codes, and the typed character.
#include "platform/display/x11/x11_keys.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

// Runs two key translations over sample values. A key symbol must give its virtual-key code, the
// same one for a small and a capital letter, and 0 when it has none, while the text of a key press
// must give a character only when it is exactly one byte long.
TEST(X11Keys, MapsKeySymbolsToVirtualKeys) {
    struct Case {
        unsigned long keysym;
        uint16_t vk;
    } cases[] = {
        {XK_a, 'A'},
        {XK_z, 'Z'},
        {XK_A, 'A'},
        {XK_Q, 'Q'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_F1, 0x70},
        {XK_F10, 0x79},
        {XK_F12, 0x7B},
        {XK_Return, 0x0D},
        {XK_KP_Enter, 0x0D},
        {XK_Escape, 0x1B},
        {XK_Tab, 0x09},
        {XK_ISO_Left_Tab, 0x09},
        {XK_Left, 0x25},
        {XK_Up, 0x26},
        {XK_Right, 0x27},
        {XK_Down, 0x28},
        {XK_space, 0x20},
        {XK_BackSpace, 0x08},
        {XK_Delete, 0x2E},
        {XK_Shift_L, 0x10},
        {XK_Control_R, 0x11},
        {XK_Alt_L, 0x12},
        {XK_KP_0, 0x60},
        {XK_KP_9, 0x69},
        {XK_KP_Left, 0x25},
        {XK_comma, 0xBC},
        {XK_F13, 0},
        {XK_exclam, 0},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::KeysymToVirtualKey(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(X11Keys, TypedCharacterIsTheSingleByteOrNothing) {
    EXPECT_EQ(platform::TypedCharacter("a", 1), 'a');
    EXPECT_EQ(platform::TypedCharacter("\r", 1), '\r');
    // The literal is a char, -23 where char is signed, so the byte must come back as a char and
    // not widened to 233.
    EXPECT_EQ(platform::TypedCharacter("\xe9", 1), '\xe9');
    EXPECT_EQ(platform::TypedCharacter("", 0), 0);
    EXPECT_EQ(platform::TypedCharacter("ab", 2), 0);
}

} // namespace

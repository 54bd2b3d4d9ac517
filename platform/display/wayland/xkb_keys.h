// What a key of an xkbcommon keymap means to the program: the X11 display's virtual keys and
// characters for the same keysyms, so that both displays report a key alike.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace platform {

struct KeyMeaning {
    uint16_t vk = 0; // Win16 virtual-key code, 0 for a key the platform does not know
    char ch = 0;     // the character a press types (Latin-1, control characters too), else 0
    bool alt = false, shift = false, control = false;
};

// Key `code` (an xkb keycode: evdev + 8) pressed or released in `state`, whose modifiers are
// those before the key's own change. The code names the key, not what it types with the
// current modifiers ("1" also with Shift held), except on the keypad, where Num Lock decides
// between digits and movement.
KeyMeaning MeaningOf(xkb_state* state, uint32_t code, bool press);

} // namespace platform

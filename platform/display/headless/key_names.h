// Key names of the scripted user ("a", "7", "space", "enter", "f1", "alt+f4", ...).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct KeyStroke {
    uint16_t vk = 0; // Win16 virtual-key code
    char ch = 0;     // the character the key types, 0 for none
    bool alt = false, shift = false, control = false;
};

// Case-insensitive; modifiers are written before the key with '+'. False for unknown names.
bool ParseKeyName(const std::string& name, KeyStroke* stroke);

// The key that types `c` on a US keyboard (shift set where needed). False for characters no
// key types.
bool KeyForCharacter(char c, KeyStroke* stroke);

} // namespace platform

// Translation of X key symbols into Win16 virtual-key codes.
#pragma once

#include <cstdint>

namespace platform {

// The virtual-key code of the key whose unshifted symbol is `keysym` (an X KeySym value), or 0
// when the key has none.
uint16_t KeysymToVirtualKey(unsigned long keysym);

// The character a key press types, from the bytes XLookupString produced: the single Latin-1
// byte when there is exactly one, 0 otherwise (dead keys, multi-byte input, keys that type
// nothing).
char TypedCharacter(const char* bytes, int count);

} // namespace platform

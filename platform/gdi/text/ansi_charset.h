// The byte sets texts arrive in, mapped to Unicode for the font engine.
#pragma once

#include <cstdint>

namespace platform {

// Windows-1252, the platform's ANSI set: the code point of byte b. The five bytes the set
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves, as Windows 3.1 does.
uint32_t AnsiToUnicode(uint8_t b);

// Code page 437, the OEM set of OEM_CHARSET fonts: the code point of byte b. Bytes below 0x20
// are the set's pictures (smileys, card suits, arrows), not control characters.
uint32_t OemToUnicode(uint8_t b);

} // namespace platform

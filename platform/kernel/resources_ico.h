// Decoding of .ico files (a directory of device-independent bitmaps with AND masks). Used by
// LoadIcon and, at build time, by the resource compiler to check the icons it embeds.
#pragma once

#include "platform/kernel/resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Decodes every image of the file. False, with a one-line reason in *error, when the file is not
// a well-formed icon file of 1-, 4-, 8-, 24- or 32-bit images (PNG images are not supported).
bool DecodeIcoFile(const uint8_t* bytes, size_t size, IconPicture* out, std::string* error);

} // namespace platform

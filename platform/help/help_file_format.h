// The binary help file (".hlp") of this platform, written by the help compiler and read by the
// help engine. All numbers are little-endian.
//
//   magic      8 bytes "ORVHELP" 0x1A
//   version    u16, 1
//   title      text
//   topics     u16 count (at least 1), then per topic:
//                context u32, title text, u16 block count, then per block:
//                  kind u8 (BlockKind), u16 span count (at least 1), then per span:
//                    kind u8 (0 text, 1 link), target u32 (links only), text
//   nothing after the last topic
//
// A text is a u16 length and that many bytes of IsTextCharacter. The reader accepts a file only
// when all of it is well formed: titles and spans not empty, contexts unique, every link aiming
// at a topic of the file. Anything else is a damaged file, and help does not start on it.
#pragma once

#include "platform/help/help_document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

// Larger files are refused before they are read: no help file of this size is plausible.
constexpr size_t kMaxHelpFileSize = 1 << 20;

// The binary form of `document`, which must obey the rules above (the compiler checks them).
std::vector<uint8_t> EncodeHelpFile(const Document& document);

// False, with the reason in *error, when `bytes` is not a well-formed help file.
bool DecodeHelpFile(std::string_view bytes, Document* document, std::string* error);

} // namespace platform::help

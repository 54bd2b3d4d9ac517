// The last profile file read, kept parsed: a run reads the same control.ini a dozen times at its
// start, and reading and parsing it again for every call makes a large file slow.
#pragma once

#include "platform/kernel/profile_document.h"

#include <string>

namespace platform {

// The document of the profile file at `path` (empty when the file is absent or cannot be read).
// The file is read again whenever it may have changed since it was read: another inode, size,
// modification or change time (to the nanosecond), or a time so close to the read that a change
// within the file system's time granularity could hide behind it. The reference is valid until
// the next call.
const ProfileDocument& ProfileDocumentOf(const std::string& path);

// Forgets the kept document (tests; nothing else needs it, as every read checks the file).
void ForgetProfileDocument();

} // namespace platform

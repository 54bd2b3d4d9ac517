// The last profile file read, kept parsed: a run reads the same control.ini a dozen times at its
// start, and reading and parsing it again for every call makes a large file slow.
//
// The kept document also stands in for its file while the file cannot be read. A run that has
// read a file keeps what it read when a later read fails (no permission, the file moved away, a
// folder in its place), so that nobody can change a running program's settings by taking its
// file away, and least of all turn its password protection off. A file that is missing or
// unreadable from the start gives every read its default, and a key missing from a file that
// can be read is missing.
#pragma once

#include "platform/kernel/profile_document.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace platform {

struct ProfileFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0, changed = 0;
    bool operator==(const ProfileFileIdentity&) const = default;
};

// One per platform: what a run has read.
struct KeptProfile {
    std::string path;
    ProfileFileIdentity identity;
    bool trusted = false;        // the identity can tell a later change apart
    bool read = false;           // the document is what a successful read of `path` gave
    bool toldUnreadable = false; // said on stderr, the first time the file could not be read
    ProfileDocument document{std::string()};
};

// The document of the profile file at `path`. The file is read again whenever it may have
// changed since it was read: another inode, size, modification or change time (to the
// nanosecond), or a time so close to the read that a change within the file system's time
// granularity could hide behind it. `cannotRead` makes this call find the file unreadable (a
// failure injected into the caller). The reference is valid until the next call.
const ProfileDocument& ProfileDocumentOf(const std::string& path, bool cannotRead = false);

// Forgets the kept document (tests; nothing else needs it, as every read checks the file).
void ForgetProfileDocument();

} // namespace platform

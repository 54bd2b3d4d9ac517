#include "platform/kernel/profile_cache.h"

#include "platform/kernel/profile_file.h"

#include <ctime>
#include <sys/stat.h>

namespace platform {
namespace {

// File times come from a clock that ticks in steps of up to a few milliseconds; a write that
// lands in the same step as an earlier read can leave every time unchanged. A document read less
// than this long after the file's last modification is not trusted for the next call. (Any write
// sets the modification time; a program that sets it back changes the change time instead.)
constexpr int64_t kTimeGranularityNs = 50'000'000;

int64_t Nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0, changed = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

struct Kept {
    std::string path;
    FileIdentity identity;
    bool trusted = false; // the identity can tell a later change apart
    ProfileDocument document{std::string()};
};

// The process's, not a platform's: a cache of a file that every read checks against the disk.
Kept& TheKept() {
    static Kept kept;
    return kept;
}

} // namespace

const ProfileDocument& ProfileDocumentOf(const std::string& path) {
    Kept& kept = TheKept();
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        kept = Kept{}; // absent: nothing to read, and nothing worth keeping
        return kept.document;
    }
    if (kept.trusted && kept.path == path && kept.identity == IdentityOf(st))
        return kept.document;

    kept.document = ProfileDocument(std::string()); // never two large files in memory at once
    timespec before;
    clock_gettime(CLOCK_REALTIME, &before);
    std::string text;
    bool truncated = false;
    if (ReadProfileFile(path, &text, &truncated) != ProfileRead::Ok)
        text.clear();
    // The identity of what was read: stat again, as the file may have been replaced meanwhile;
    // then the next call sees a difference and reads again.
    struct stat after;
    kept.path = path;
    kept.identity = stat(path.c_str(), &after) == 0 ? IdentityOf(after) : FileIdentity{};
    kept.trusted = kept.identity == IdentityOf(st) &&
                   Nanoseconds(before) - kept.identity.modified > kTimeGranularityNs;
    kept.document = ProfileDocument(std::move(text));
    return kept.document;
}

void ForgetProfileDocument() {
    TheKept() = Kept{};
}

} // namespace platform

#include "platform/kernel/profile_cache.h"

#include "platform/kernel/kernel_state.h"
#include "platform/kernel/profile_file.h"

#include <cerrno>
#include <cstdio>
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

ProfileFileIdentity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

const ProfileDocument& Unreadable(KeptProfile& kept) {
    if (!kept.read) {
        kept.document = ProfileDocument(std::string());
        return kept.document; // nothing read yet: the defaults
    }
    if (!kept.toldUnreadable)
        std::fprintf(stderr, "%s: %s cannot be read; keeping what was last read from it\n",
                     program_invocation_short_name, kept.path.c_str());
    kept.toldUnreadable = true;
    kept.trusted = false; // read again at the next call
    return kept.document;
}

} // namespace

const ProfileDocument& ProfileDocumentOf(const std::string& path, bool cannotRead) {
    static const ProfileDocument kNoFile;
    if (path.empty())
        return kNoFile;
    KeptProfile& kept = Kernel().profile;
    if (kept.path != path) {
        kept = KeptProfile{}; // never two files' documents in memory at once
        kept.path = path;
    }
    struct stat st;
    if (cannotRead || stat(path.c_str(), &st) != 0)
        return Unreadable(kept);
    if (kept.trusted && kept.identity == IdentityOf(st))
        return kept.document;

    timespec before;
    clock_gettime(CLOCK_REALTIME, &before);
    // Into a text of its own: the kept document stays until this read has succeeded.
    std::string text;
    bool truncated = false;
    if (ReadProfileFile(path, &text, &truncated) != ProfileRead::Ok)
        return Unreadable(kept);
    // The identity of what was read: stat again, as the file may have been replaced meanwhile;
    // then the next call sees a difference and reads again.
    struct stat after;
    kept.identity = stat(path.c_str(), &after) == 0 ? IdentityOf(after) : ProfileFileIdentity{};
    kept.trusted = kept.identity == IdentityOf(st) &&
                   Nanoseconds(before) - kept.identity.modified > kTimeGranularityNs;
    kept.read = true;
    kept.document = ProfileDocument(std::move(text));
    return kept.document;
}

void ForgetProfileDocument() {
    Kernel().profile = KeptProfile{};
}

} // namespace platform

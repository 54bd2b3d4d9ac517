/*
 * Writes a file's bytes under no name or a hidden one, then publishes it with a link or a rename.
 * Open picks between the two, and from then on an empty tempName_ means the data has no name yet.
 * Write and WriteAt both go through Put. Place must come after the last write, since it syncs and
 * then names the data; the destructor removes a hidden name that was never placed.
 */
#include "platform/display/record/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// "out/a.webp" gives "out", "a.webp" gives "." and "/a.webp" gives "/", where a plain substr would
// give an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh name ".NAME.XXXXXX.tmp" beside `path`, made as an empty file by mkstemps.
int MakeHiddenFile(const std::string& path, std::string* name) {
    std::string pattern = FolderOf(path) + "/." + BaseOf(path) + ".XXXXXX.tmp";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    // The 4 is the length of ".tmp": mkstemps fills in the six X's just before that suffix, in
    // place, so it needs a writable, null-terminated copy.
    int fd = mkstemps(buffer.data(), 4);
    if (fd >= 0)
        *name = buffer.data();
    return fd;
}

// Reads errno, so call it before anything else can overwrite the failing call's value.
std::string Reason(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

} // namespace

std::unique_ptr<PendingFile> PendingFile::Open(const std::string& path, std::string* error) {
    if (path.empty() || path.back() == '/') {
        *error = "\"" + path + "\" is not a file name";
        return nullptr;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        *error = path + " is a folder";
        return nullptr;
    }
    std::unique_ptr<PendingFile> f(new PendingFile());
    f->path_ = path;
    const std::string folder = FolderOf(path);
    f->fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    // These errors mean O_TMPFILE is not supported here; others, such as a missing folder, are
    // reported below.
    if (f->fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        f->fd_ = MakeHiddenFile(path, &f->tempName_);
        if (f->fd_ >= 0) {
            // mkstemps makes it private; the finished file is an ordinary one.
            mode_t mask = umask(0);
            // The umask can only be read by setting it, so this puts it back. A mask of 022 gives
            // the file mode 0644.
            umask(mask);
            fchmod(f->fd_, 0666 & ~mask);
        }
    }
    if (f->fd_ < 0) {
        *error = Reason(folder, "cannot write there");
        return nullptr;
    }
    return f;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!placed_ && !tempName_.empty())
        unlink(tempName_.c_str());
}

bool PendingFile::Write(const void* data, size_t size, std::string* error) {
    return Put(data, size, -1, error);
}

bool PendingFile::WriteAt(size_t offset, const void* data, size_t size, std::string* error) {
    return Put(data, size, (off_t)offset, error);
}

bool PendingFile::Put(const void* data, size_t size, off_t offset, std::string* error) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite leaves the file position alone, so appending carries on at the end after a
        // WriteAt.
        ssize_t n = offset < 0 ? write(fd_, p, size) : pwrite(fd_, p, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = Reason(path_, "cannot write");
            return false;
        }
        // A write may be short: 4 of 10 bytes taken leaves 6 to go, from p + 4.
        p += n;
        size -= (size_t)n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

bool PendingFile::Place(std::string* error) {
    if (placed_)
        return true;
    // Synced before it gets its name, so that the name does not come to stand for data not yet on
    // disk.
    if (fsync(fd_) != 0) {
        *error = Reason(path_, "cannot write");
        return false;
    }
    if (tempName_.empty()) {
        // An unnamed file gets a name by a link through /proc; an existing file of that name is
        // replaced by a rename, from a hidden name the link makes first.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // Without AT_SYMLINK_FOLLOW the link would be to the /proc symlink itself. linkat never
        // replaces a file, hence EEXIST.
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            placed_ = true;
            return true;
        }
        if (errno != EEXIST) {
            *error = Reason(path_, "cannot make it");
            return false;
        }
        for (int attempt = 0; attempt < 100 && tempName_.empty(); ++attempt) {
            std::string name;
            int probe = MakeHiddenFile(path_, &name);
            if (probe < 0)
                break;
            close(probe);
            // linkat needs the name free, so the probe file goes first; if another process takes
            // the name meanwhile, the next attempt picks a new one.
            unlink(name.c_str());
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                tempName_ = name;
            else if (errno != EEXIST)
                break;
        }
        if (tempName_.empty()) {
            *error = Reason(path_, "cannot make it");
            return false;
        }
    }
    // If this fails, tempName_ stays set, so the destructor unlinks the hidden file.
    if (rename(tempName_.c_str(), path_.c_str()) != 0) {
        *error = Reason(path_, "cannot make it");
        return false;
    }
    placed_ = true;
    return true;
}

} // namespace platform

#include "platform/kernel/profile_file.h"

#include "platform/kernel/faults.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Owns a file descriptor.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int Close() {
        int rc = 0;
        if (fd_ >= 0)
            rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

// New files hold the encoded password among the settings: readable by their owner only.
constexpr mode_t kNewFileMode = 0600;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link at `path` names, or `path` itself.
std::string FollowLink(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return path; // a dangling link: replace the link itself
    return resolved;
}

// Temporary files of writers that died before their rename: "." + base + "." + six characters.
// Only called under the folder lock, when no other writer can be between its write and rename.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = "." + base + ".";
    while (dirent* e = readdir(dir)) {
        const size_t length = std::strlen(e->d_name);
        if (length == prefix.size() + 6 &&
            std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
            unlinkat(dirfd(dir), e->d_name, 0);
    }
    closedir(dir);
}

class FolderLock {
  public:
    explicit FolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_.ok())
            return;
        int rc;
        do {
            rc = flock(fd_.get(), LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        locked_ = rc == 0;
    }
    ~FolderLock() {
        if (locked_)
            flock(fd_.get(), LOCK_UN);
    }
    bool locked() const { return locked_; }
    int fd() const { return fd_.get(); }

  private:
    Fd fd_;
    bool locked_ = false;
};

} // namespace

ProfileRead ReadProfileFile(const std::string& path, std::string* text, bool* truncated) {
    text->clear();
    *truncated = false;
    if (ShouldFail("ProfileRead"))
        return ProfileRead::Failed;
    // Non-blocking, so a pipe in the file's place cannot hang the reader.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.ok())
        return (errno == ENOENT || errno == ENOTDIR) ? ProfileRead::Absent : ProfileRead::Failed;
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ProfileRead::Failed;
    size_t want = static_cast<size_t>(st.st_size);
    if (want > kMaxProfileSize) {
        want = kMaxProfileSize;
        *truncated = true;
    }
    text->resize(want);
    size_t got = 0;
    while (got < want) {
        ssize_t n = ::read(fd.get(), text->data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            text->clear();
            return ProfileRead::Failed;
        }
        if (n == 0)
            break; // the file shrank while being read
        got += static_cast<size_t>(n);
    }
    text->resize(got);
    if (*truncated) {
        // Keep whole lines only, so no cut-off value is ever read.
        size_t lastBreak = text->find_last_of("\r\n");
        text->resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    return ProfileRead::Ok;
}

bool RewriteProfileFile(const std::string& givenPath,
                        const std::function<void(std::string&)>& edit) {
    const std::string path = FollowLink(givenPath);
    const std::string folder = FolderOf(path);
    FolderLock lock(folder);
    if (!lock.locked())
        return false;

    std::string text;
    bool truncated = false;
    ProfileRead read = ReadProfileFile(path, &text, &truncated);
    if (read == ProfileRead::Failed || truncated)
        return false;
    mode_t mode = kNewFileMode;
    struct stat st;
    if (read == ProfileRead::Ok && stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    const std::string before = text;
    edit(text);
    if (text == before && (read == ProfileRead::Ok || text.empty()))
        return true; // nothing to change, and no empty file to create
    if (text.size() > kMaxProfileSize)
        return false;

    RemoveStaleTemporaries(folder, BaseOf(path));
    std::string tempPath = folder + "/." + BaseOf(path) + ".XXXXXX";
    Fd temp(mkostemp(tempPath.data(), O_CLOEXEC));
    if (!temp.ok())
        return false;
    bool written;
    if (ShouldFail("ProfileTempWrite")) {
        WriteAll(temp.get(), text.data(), text.size() / 2);
        written = false;
    } else if (ShouldFail("ProfileWriterCrash")) {
        // The process dies half-way through its write, as on a crash or a kill.
        WriteAll(temp.get(), text.data(), text.size() / 2);
        _exit(86);
    } else {
        written = WriteAll(temp.get(), text.data(), text.size());
    }
    written = written && fchmod(temp.get(), mode) == 0 && fsync(temp.get()) == 0;
    written = (temp.Close() == 0) && written;
    if (written && !ShouldFail("ProfileRename") && rename(tempPath.c_str(), path.c_str()) == 0) {
        fsync(lock.fd()); // make the rename itself durable
        return true;
    }
    unlink(tempPath.c_str());
    return false;
}

} // namespace platform

// The previous instance across processes: an flock on a per-user, per-module, per-display file.
// The kernel drops an flock when its holder dies, so a crashed run never blocks the next one.
#include "platform/kernel/modules.h"

#include "platform/kernel/kernel_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string& RuntimeOverride() {
    return Kernel().runtimeDirectory;
}

int& LockFd() {
    return Kernel().instanceLock.fd;
}

bool MakePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat st;
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps a file name to letters, digits and a few marks: display names such as ":0.0" or
// "localhost:10" become part of it.
std::string FileSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    return out.empty() ? "_" : out;
}

} // namespace

std::string RuntimeDirectory() {
    if (!RuntimeOverride().empty())
        return MakePrivateDirectory(RuntimeOverride()) ? RuntimeOverride() : std::string();
    std::string dir;
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        dir = std::string(xdg) + "/orvfal";
    else
        dir = "/tmp/orvfal-" + std::to_string((unsigned long)getuid());
    return MakePrivateDirectory(dir) ? dir : std::string();
}

void SetRuntimeDirectory(const std::string& path) {
    RuntimeOverride() = path;
}

HINSTANCE ClaimInstanceLock(const std::string& moduleName, const std::string& displayName,
                            HINSTANCE instance) {
    ReleaseInstanceLock();
    std::string dir = RuntimeDirectory();
    if (dir.empty())
        return 0; // no place for a lock: every run counts as the first
    std::string path =
        dir + "/instance-" + FileSafe(moduleName) + "-" + FileSafe(displayName) + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // First instance: record our handle for the runs that come after us.
        char text[16];
        int n = std::snprintf(text, sizeof text, "%u\n", (unsigned)instance);
        // A later run that cannot read the record still sees a non-zero handle.
        bool recorded = ftruncate(fd, 0) == 0 && pwrite(fd, text, (size_t)n, 0) == n;
        (void)recorded;
        LockFd() = fd;
        return 0;
    }
    // Held by a running instance: its handle stands for it (any non-zero value if unreadable).
    char text[16] = {};
    ssize_t got = pread(fd, text, sizeof text - 1, 0);
    close(fd);
    unsigned long value = got > 0 ? std::strtoul(text, nullptr, 10) : 0;
    if (value == 0 || value > 0xFFFF)
        value = 0xFFFF;
    return (HINSTANCE)value;
}

void ReleaseInstanceLock() {
    if (LockFd() >= 0) {
        close(LockFd());
        LockFd() = -1;
    }
}

InstanceLock::~InstanceLock() {
    if (fd >= 0)
        close(fd);
}

} // namespace platform

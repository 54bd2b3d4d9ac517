// Reading a script file: only a regular file of bounded size, so that a device, a pipe or a
// folder named by mistake gives a clear message instead of a hang or a process that grows
// without end.
#include "platform/display/headless/headless_display.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class FileCloser {
  public:
    explicit FileCloser(int fd) : fd_(fd) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() {
        if (fd_ >= 0)
            ::close(fd_);
    }

  private:
    int fd_;
};

std::string TooLarge(const std::string& path) {
    return "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
           " MiB";
}

} // namespace

bool ReadScriptFile(const std::string& path, std::string* text, std::string* error) {
    text->clear();
    // Non-blocking, so that opening a pipe nobody writes to returns at once; fstat then tells
    // what was opened before anything is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    FileCloser closer(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = "the script " + path + " is not a regular file";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxScriptBytes) {
        *error = TooLarge(path);
        return false;
    }
    // The file may grow while it is read: read one byte beyond the limit at most.
    text->resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == text->size()) {
            if (text->size() > kMaxScriptBytes) {
                text->clear();
                *error = TooLarge(path);
                return false;
            }
            text->resize(std::min<size_t>(text->size() * 2, kMaxScriptBytes + 1));
        }
        ssize_t n = ::read(fd, text->data() + got, text->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            text->clear();
            *error = "cannot read the script " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    text->resize(got);
    return true;
}

} // namespace platform

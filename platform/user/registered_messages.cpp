// RegisterWindowMessage: numbers 0xC000..0xFFFF that agree across every process of the user.
// The names live in a small file in the runtime folder, one a line; a name's number is
// 0xC000 plus its line's index. An flock serialises the processes that read and extend it.
#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "platform/user/user_state.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr unsigned kFirstMessage = 0xC000;
constexpr unsigned kMessageCount = 0x4000;

bool ReadAll(int fd, std::string* text) {
    text->clear();
    char buffer[4096];
    off_t at = 0;
    while (true) {
        ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text->append(buffer, (size_t)n);
        at += n;
        if (text->size() > 4u * 1024 * 1024)
            return false; // not a table of ours
    }
}

class LockedFile {
  public:
    explicit LockedFile(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~LockedFile() {
        if (fd_ >= 0)
            close(fd_); // drops the lock
    }
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

} // namespace

// Names are compared without regard to case. 0 when the name is empty, holds a line break,
// the table is full or cannot be had.
UINT WINAPI RegisterWindowMessage(LPCSTR name) {
    if (platform::ShouldFail("RegisterWindowMessage"))
        return 0;
    if (!name || !*name || std::strpbrk(name, "\r\n") != nullptr || std::strlen(name) > 255)
        return 0;
    std::string dir = platform::RuntimeDirectory();
    if (dir.empty())
        return 0;
    LockedFile file(dir + "/registered-messages");
    if (file.fd() < 0)
        return 0;
    std::string text;
    if (!ReadAll(file.fd(), &text))
        return 0;
    unsigned index = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // a torn last line (a writer died mid-way) is rewritten below
        if (platform::EqualNoCase(text.substr(start, end - start), name))
            return (UINT)(kFirstMessage + index);
        ++index;
        start = end + 1;
    }
    if (index >= kMessageCount)
        return 0;
    std::string line = std::string(name) + "\n";
    if (pwrite(file.fd(), line.data(), line.size(), (off_t)start) != (ssize_t)line.size())
        return 0;
    if (ftruncate(file.fd(), (off_t)(start + line.size())) != 0)
        return 0;
    return (UINT)(kFirstMessage + index);
}

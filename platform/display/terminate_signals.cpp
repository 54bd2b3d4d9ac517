#include "platform/display/terminate_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Process-wide, as the handlers are: the write end of each instance's pipe (-1 for a free
// slot), touched from the handler, so only plain ints.
static_assert(TerminateSignals::kMaxInstances == 4, "one -1 for each slot below");
volatile sig_atomic_t gWriteFds[TerminateSignals::kMaxInstances] = {-1, -1, -1, -1};
int gInstances = 0;
struct sigaction gPrevious[3];
struct sigaction gPreviousPipe;

void OnSignal(int) {
    int saved = errno;
    for (int i = 0; i < TerminateSignals::kMaxInstances; ++i) {
        int fd = gWriteFds[i];
        if (fd < 0)
            continue;
        char byte = 1;
        // A full pipe already says "a signal came"; the lost byte does not matter.
        ssize_t ignored = write(fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void Install() {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &gPreviousPipe);
}

void Restore() {
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    sigaction(SIGPIPE, &gPreviousPipe, nullptr);
}

} // namespace

TerminateSignals::TerminateSignals() {
    int slot = 0;
    while (slot < kMaxInstances && gWriteFds[slot] >= 0)
        ++slot;
    if (slot == kMaxInstances)
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    slot_ = slot;
    gWriteFds[slot] = fds[1];
    if (gInstances++ == 0)
        Install();
}

TerminateSignals::~TerminateSignals() {
    if (slot_ < 0)
        return;
    if (--gInstances == 0)
        Restore();
    // The handler sees either the open pipe or the free slot, never a closed descriptor.
    int writeFd = gWriteFds[slot_];
    gWriteFds[slot_] = -1;
    close(writeFd);
    close(readFd_);
}

bool TerminateSignals::Drain() {
    if (readFd_ < 0)
        return false;
    bool any = false;
    char buffer[64];
    for (;;) {
        ssize_t n = read(readFd_, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return any;
}

} // namespace platform

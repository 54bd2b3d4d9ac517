#include "platform/display/terminate_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Touched from the signal handler: only the write end and plain ints.
volatile sig_atomic_t gWriteFd = -1;
bool gInstalled = false;
struct sigaction gPrevious[3];
struct sigaction gPreviousPipe;

void OnSignal(int) {
    int saved = errno;
    int fd = gWriteFd;
    if (fd >= 0) {
        char byte = 1;
        // A full pipe already says "a signal came"; the lost byte does not matter.
        ssize_t ignored = write(fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

} // namespace

TerminateSignals::TerminateSignals() {
    if (gInstalled)
        return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    gWriteFd = fds[1];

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
    gInstalled = true;
    installed_ = true;
}

TerminateSignals::~TerminateSignals() {
    if (!installed_)
        return;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    sigaction(SIGPIPE, &gPreviousPipe, nullptr);
    int writeFd = gWriteFd;
    gWriteFd = -1;
    close(writeFd);
    close(readFd_);
    gInstalled = false;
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

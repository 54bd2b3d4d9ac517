// SIGINT, SIGTERM and SIGHUP as a readable file descriptor (a self-pipe), so that a display
// waiting in poll() wakes up and can ask the program to end in order.
#pragma once

namespace platform {

class TerminateSignals {
  public:
    // Installs the handlers (the previous ones are restored by the destructor) and ignores
    // SIGPIPE, so that a lost X connection shows up as an error instead of killing the process.
    // Only one instance may exist at a time; a second one reports !Ok().
    TerminateSignals();
    ~TerminateSignals();
    TerminateSignals(const TerminateSignals&) = delete;
    TerminateSignals& operator=(const TerminateSignals&) = delete;

    bool Ok() const { return readFd_ >= 0; }
    // Becomes readable when a signal has arrived.
    int Fd() const { return readFd_; }
    // Consumes what arrived; true when at least one signal had come.
    bool Drain();

  private:
    int readFd_ = -1;
    bool installed_ = false;
};

} // namespace platform

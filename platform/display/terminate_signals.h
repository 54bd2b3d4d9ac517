// SIGINT, SIGTERM and SIGHUP as a readable file descriptor (a self-pipe), so that a display
// waiting in poll() wakes up and can ask the program to end in order.
#pragma once

namespace platform {

class TerminateSignals {
  public:
    // Gives this display a pipe of its own that every terminating signal writes to. The OS has
    // one handler per signal for the whole process, so the handlers are installed with the
    // first instance and the previous ones restored with the last; a signal reaches every
    // display open then (each platform's), as the whole process is asked to end. SIGPIPE is
    // ignored meanwhile, so that a lost X connection shows up as an error instead of killing
    // the process. Up to kMaxInstances may exist at once; one more reports !Ok().
    TerminateSignals();
    ~TerminateSignals();
    TerminateSignals(const TerminateSignals&) = delete;
    TerminateSignals& operator=(const TerminateSignals&) = delete;

    static constexpr int kMaxInstances = 4;

    bool Ok() const { return readFd_ >= 0; }
    // Becomes readable when a signal has arrived.
    int Fd() const { return readFd_; }
    // Consumes what arrived; true when at least one signal had come.
    bool Drain();

  private:
    int readFd_ = -1;
    int slot_ = -1; // where the handler finds the write end
};

} // namespace platform

// When the session lock is taken and given back, apart from the protocol's objects: the
// saver wants its input kept, the compositor answers "locked" or "finished", and the lock may
// be let go of only once it has been granted (the compositor keeps a session locked by a client
// that vanishes; releasing it early would be a protocol error).
#pragma once

namespace platform {

class SessionLockState {
  public:
    enum class Action {
        None,
        Lock,             // send lock and make a lock surface for each output
        UnlockAndDestroy, // the lock was granted and is no longer wanted
        Destroy,          // the lock was refused (or ended by the compositor): drop it
    };
    enum class Phase { Idle, Pending, Locked, Refused };

    Phase phase() const { return phase_; }
    // The session is locked by us now (or about to be: surfaces shown on the lock).
    bool Holding() const { return phase_ == Phase::Pending || phase_ == Phase::Locked; }
    // Refused once, the lock is not asked for again: the fallback serves from then on.
    bool Refused() const { return phase_ == Phase::Refused; }

    // Whether input is to be kept now.
    Action Want(bool wanted) {
        wanted_ = wanted;
        if (wanted && phase_ == Phase::Idle) {
            phase_ = Phase::Pending;
            return Action::Lock;
        }
        if (!wanted && phase_ == Phase::Locked) {
            phase_ = Phase::Idle;
            return Action::UnlockAndDestroy;
        }
        return Action::None; // pending: decided when the compositor answers
    }
    // The compositor's "locked".
    Action Locked() {
        if (phase_ != Phase::Pending)
            return Action::None;
        if (!wanted_) {
            phase_ = Phase::Idle;
            return Action::UnlockAndDestroy;
        }
        phase_ = Phase::Locked;
        return Action::None;
    }
    // The compositor's "finished": the lock was refused, or taken away.
    Action Finished() {
        if (phase_ != Phase::Pending && phase_ != Phase::Locked)
            return Action::None;
        phase_ = Phase::Refused;
        return Action::Destroy;
    }

  private:
    Phase phase_ = Phase::Idle;
    bool wanted_ = false;
};

} // namespace platform

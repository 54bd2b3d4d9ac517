/*
 * Steps SessionLockState through its requests and answers without a compositor. Want carries the
 * program's wish, Locked and Finished the compositor's answers, and each returns the Action to
 * carry out next. The order of the calls decides the result, so each test starts from a fresh
 * object and checks every step.
 */
#include "platform/display/wayland/session_lock_state.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Action = SessionLockState::Action;
using Phase = SessionLockState::Phase;

TEST(SessionLockState, LocksWhileWantedAndUnlocksOnlyOnceGranted) {
    SessionLockState s;
    EXPECT_EQ(s.Want(true), Action::Lock);
    EXPECT_TRUE(s.Holding());
    EXPECT_EQ(s.Want(true), Action::None) << "asked once";
    EXPECT_EQ(s.Locked(), Action::None);
    EXPECT_EQ(s.phase(), Phase::Locked);
    EXPECT_EQ(s.Want(false), Action::UnlockAndDestroy);
    EXPECT_EQ(s.phase(), Phase::Idle);
    EXPECT_EQ(s.Want(true), Action::Lock) << "the next saver locks again";
}

TEST(SessionLockState, NotWantedBeforeTheAnswerUnlocksWhenItComes) {
    SessionLockState s;
    ASSERT_EQ(s.Want(true), Action::Lock);
    EXPECT_EQ(s.Want(false), Action::None) << "no unlock before the compositor granted it";
    // The withdrawn wish is remembered: the grant itself now yields the unlock, where a lock still
    // wanted would yield None.
    EXPECT_EQ(s.Locked(), Action::UnlockAndDestroy);
    EXPECT_EQ(s.phase(), Phase::Idle);
}

TEST(SessionLockState, RefusedOrEndedByTheCompositorFallsBackForGood) {
    // Finished is tried both as a refusal, with no grant before it, and as the end of a granted
    // lock. Both must leave the same lasting refusal.
    for (bool grantedFirst : {false, true}) {
        SessionLockState s;
        ASSERT_EQ(s.Want(true), Action::Lock);
        if (grantedFirst) {
            ASSERT_EQ(s.Locked(), Action::None);
        }
        EXPECT_EQ(s.Finished(), Action::Destroy);
        EXPECT_TRUE(s.Refused());
        EXPECT_FALSE(s.Holding());
        EXPECT_EQ(s.Want(false), Action::None);
        EXPECT_EQ(s.Want(true), Action::None) << "not asked for again";
        EXPECT_EQ(s.Locked(), Action::None) << "a late answer changes nothing";
    }
}

TEST(SessionLockState, AnswersWithoutARequestAreIgnored) {
    SessionLockState s;
    EXPECT_EQ(s.Locked(), Action::None);
    EXPECT_EQ(s.Finished(), Action::None);
    EXPECT_EQ(s.phase(), Phase::Idle);
    EXPECT_EQ(s.Want(false), Action::None);
}

} // namespace
} // namespace platform

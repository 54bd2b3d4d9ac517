// Global memory: handles, locks, zero-filling, resizing, and failure by call number.
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"

#include <win16.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// The test framework builds a new fixture, and with it a new platform, for each test. That is why
// the tests can compare the number of live blocks with absolute values.
class GlobalMemoryTest : public ::testing::Test {
  protected:
    platform::Platform platform;
};

TEST_F(GlobalMemoryTest, FlagValuesAreThePlatformsOwn) {
    EXPECT_EQ(GMEM_FIXED, 0x0000);
    EXPECT_EQ(GMEM_MOVEABLE, 0x0002);
    EXPECT_EQ(GMEM_ZEROINIT, 0x0040);
    EXPECT_EQ(GMEM_MODIFY, 0x0080);
    EXPECT_EQ(GMEM_DISCARDABLE, 0x0100);
    // The two combined flags are sums of those above: GHND is 0x0002 with 0x0040, and GPTR is
    // 0x0000 with 0x0040.
    EXPECT_EQ(GHND, 0x0042);
    EXPECT_EQ(GPTR, 0x0040);
    EXPECT_EQ(sizeof(HGLOBAL), 2u);
}

TEST_F(GlobalMemoryTest, ZeroInitBlocksAreZeroAndHandlesAreDistinct) {
    std::set<HGLOBAL> handles;
    // The last two sizes do not fit in 16 bits, so a size cut to a WORD would show up here.
    // GlobalSize must give the exact request, not a rounded one.
    for (DWORD bytes : {1u, 7u, 4096u, 70000u, 3000000u}) {
        HGLOBAL h = GlobalAlloc(GHND, bytes);
        ASSERT_NE(h, 0);
        EXPECT_TRUE(handles.insert(h).second);
        EXPECT_EQ(GlobalSize(h), bytes);
        BYTE* p = static_cast<BYTE*>(GlobalLock(h));
        ASSERT_NE(p, nullptr);
        for (DWORD k = 0; k < bytes; ++k)
            ASSERT_EQ(p[k], 0);
        p[bytes - 1] = 0x5A; // the whole block is writable
        GlobalUnlock(h);
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), 5u);
}

TEST_F(GlobalMemoryTest, LocksAreCountedAndALockedBlockIsNotFreed) {
    // GlobalFree returns 0 on success and the handle itself on refusal. GlobalUnlock returns
    // whether locks remain, so with two locks it gives true, then false; a further call also gives
    // false, and the result alone cannot tell the last unlock from a needless one.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    void* a = GlobalLock(h);
    void* b = GlobalLock(h);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(a), h);
    EXPECT_EQ(GlobalFree(h), h);   // still locked
    EXPECT_TRUE(GlobalUnlock(h));  // one lock left
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_FALSE(GlobalUnlock(h)); // nothing to unlock
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
}

TEST_F(GlobalMemoryTest, StaleAndMadeUpHandlesAreRefused) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(h), 0);
    // One handle that was valid until it was freed, the null handle, and three numbers that were
    // not obtained from GlobalAlloc. Each call must report failure in its own way: null, zero,
    // false, or the handle handed back.
    const HGLOBAL bad[] = {h, 0, 1, 0x1234, 0xFFFF};
    for (HGLOBAL b : bad) {
        SCOPED_TRACE(b);
        EXPECT_EQ(GlobalLock(b), nullptr);
        EXPECT_EQ(GlobalSize(b), 0u);
        EXPECT_FALSE(GlobalUnlock(b));
        EXPECT_EQ(GlobalFree(b), b);
        EXPECT_EQ(GlobalReAlloc(b, 16, GMEM_MOVEABLE), 0);
    }
    int local = 0;
    // An address outside every global block has no handle.
    EXPECT_EQ(GlobalHandle(&local), 0);
}

TEST_F(GlobalMemoryTest, FaultInjectionFailsTheNthAllocation) {
    // The refused call still uses up a call number but creates no block, hence three calls and two
    // live blocks.
    platform::FailNthCall("GlobalAlloc", 2);
    HGLOBAL first = GlobalAlloc(GHND, 10);
    HGLOBAL second = GlobalAlloc(GHND, 10);
    HGLOBAL third = GlobalAlloc(GHND, 10);
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_NE(third, 0);
    EXPECT_EQ(platform::CallCount("GlobalAlloc"), 3u);
    EXPECT_EQ(platform::LiveGlobalBlocks(), 2u);
}

TEST_F(GlobalMemoryTest, SizesThePlatformCannotGiveFail) {
    EXPECT_EQ(GlobalAlloc(GHND, 0x01000000), 0);       // past 16 MB
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);          // a fixed block of nothing
    HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0); // a discarded movable block
    ASSERT_NE(discarded, 0);
    EXPECT_EQ(GlobalLock(discarded), nullptr);
    EXPECT_EQ(GlobalFlags(discarded) & GMEM_DISCARDED, GMEM_DISCARDED);
    // This is 65,536 bytes below the 16 MB refused above, so large requests under the limit still
    // succeed.
    EXPECT_NE(GlobalAlloc(GHND, 0x00FF0000), 0);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsContentsAndZeroFillsTheGrowth) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<BYTE>(k + 1);
    // Locked and not allowed to move: cannot grow.
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), 0);
    // The movable flag lets even a locked block move, so the old pointer must not be used
    // afterwards and is fetched again. That fetch adds a second lock to the one taken before the
    // resize.
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(GlobalSize(h), 64u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p[k], k + 1);
    for (int k = 4; k < 64; ++k)
        ASSERT_EQ(p[k], 0);
    EXPECT_EQ(GlobalReAlloc(h, 2, 0), h); // shrinking stays in place
    // Third lock on the block; the three unlocks below balance them, because the discard that
    // follows needs a lock count of zero.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalSize(h), 2u);
    GlobalUnlock(h);
    GlobalUnlock(h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h); // unlocked: discarded
    EXPECT_EQ(GlobalLock(h), nullptr);
    // A discarded block keeps its handle, so a resize can give it memory again under the same
    // number.
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_ZEROINIT), h); // and brought back
    EXPECT_EQ(static_cast<BYTE*>(GlobalLock(h))[7], 0);
    // Fault numbers count from the first call, not from the moment of arming. Earlier resizes have
    // been counted already, so the next call is the count plus one.
    platform::FailNthCall("GlobalReAlloc", platform::CallCount("GlobalReAlloc") + 1);
    EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), 0);
    // A failed resize leaves the old block and its size as they were.
    EXPECT_EQ(GlobalSize(h), 8u);
}

TEST_F(GlobalMemoryTest, ModifyChangesOnlyTheDiscardableFlag) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    // With GMEM_MODIFY the size argument is ignored; without it, a size of 0 would discard the
    // block. Leaving out GMEM_DISCARDABLE, as the second call does, clears the flag.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDABLE, GMEM_DISCARDABLE);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDABLE, 0u);
}

TEST_F(GlobalMemoryTest, FixedBlocksMoveOnlyWhenAllowed) {
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    void* p = GlobalLock(h);
    // Unlocked first, so that the refusal below comes from the block being fixed and not from a
    // lock.
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 4096, 0), 0);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
}

// The blocks are the platform's: a new one starts with none, and each one's end frees its own
// (the leak checker of the sanitizer build sees any it left).
TEST_F(GlobalMemoryTest, EachPlatformHasItsOwnBlocks) {
    HGLOBAL outer = GlobalAlloc(GHND, 100);
    ASSERT_NE(outer, 0);
    {
        // The inner platform becomes the current one for the global calls until its scope ends;
        // then the outer one and its single block are current again.
        platform::Platform inner;
        EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
        EXPECT_EQ(GlobalSize(outer), 0u); // not a block of this platform
        for (int k = 0; k < 10; ++k)
            GlobalAlloc(GHND, 100);
        ASSERT_EQ(platform::LiveGlobalBlocks(), 10u);
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), 1u);
    EXPECT_EQ(GlobalSize(outer), 100u);
}

} // namespace

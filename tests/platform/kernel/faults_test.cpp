/*
 * Arms faults by call number, either directly or from a text, and then plays the calls by asking
 * ShouldFail, which both counts the call and says whether it fails. Counts are kept for each name,
 * so the order and number of ShouldFail calls in a test decide its results.
 */
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>

namespace {

class FaultsTest : public ::testing::Test {
  protected:
    platform::Platform platform;
};

TEST_F(FaultsTest, NthCallFailsOnceAndCountsEveryCall) {
    platform::FailNthCall("GlobalAlloc", 2);
    EXPECT_FALSE(platform::ShouldFail("GlobalAlloc"));
    EXPECT_TRUE(platform::ShouldFail("GlobalAlloc"));
    EXPECT_FALSE(platform::ShouldFail("GlobalAlloc"));
    EXPECT_FALSE(platform::ShouldFail("SetTimer"));
    EXPECT_EQ(platform::CallCount("GlobalAlloc"), 3u);
    EXPECT_EQ(platform::CallCount("SetTimer"), 1u);
}

TEST_F(FaultsTest, SpecArmsSeveralPointsAndOnwardFaults) {
    std::string error;
    // An entry is a name and a call number from 1; the plus makes GetDC fail on call 2 and on
    // those after it.
    ASSERT_TRUE(platform::ArmFaultsFromSpec("SetTimer:1,GetDC:2+", &error)) << error;
    EXPECT_TRUE(platform::ShouldFail("SetTimer"));
    EXPECT_FALSE(platform::ShouldFail("GetDC"));
    EXPECT_TRUE(platform::ShouldFail("GetDC"));
    EXPECT_TRUE(platform::ShouldFail("GetDC"));
}

TEST_F(FaultsTest, MalformedSpecArmsNothing) {
    for (const char* bad : {"SetTimer", "SetTimer:0", ":3", "SetTimer:x", "GetDC:1,SetTimer:"}) {
        std::string error;
        EXPECT_FALSE(platform::ArmFaultsFromSpec(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_FALSE(platform::ShouldFail("GetDC")) << bad;
    }
}

} // namespace

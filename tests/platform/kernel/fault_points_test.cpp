// The table of fault points against the sources: every ShouldFail("Name") in the platform and
// the program has its name in the table (or --fail could not reach it), and every name in the
// table is still checked somewhere.
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Collects the distinct names from all .cpp and .h files under the listed folders. A folder that
// does not exist is skipped, so a wrong source root gives an empty set and not an exception.
std::set<std::string> NamesCheckedInTheSources() {
    namespace fs = std::filesystem;
    // Matches only a literal name with no spaces inside the parentheses; a name passed in a
    // variable is not collected. The re delimiter is needed because the pattern itself contains a
    // parenthesis followed by a quote.
    const std::regex call(R"re(ShouldFail\("([A-Za-z0-9_]+)"\))re");
    std::set<std::string> names;
    for (const char* folder : {"platform", "shell", "sand", "settings", "password", "support"}) {
        const fs::path root = fs::path(ORV_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterator keeps positions into this string, so the text must outlive the
            // loop.
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), call), end; m != end; ++m)
                names.insert((*m)[1].str());
        }
    }
    return names;
}

TEST(FaultPoints, TheTableNamesExactlyThePointsTheSourcesCheck) {
    const std::set<std::string> checked = NamesCheckedInTheSources();
    // Stops here when the scan found too little, before the second loop reports every table name
    // as unchecked.
    ASSERT_GT(checked.size(), 10u) << "the sources were found";
    for (const std::string& name : checked)
        EXPECT_TRUE(platform::IsKnownFaultPoint(name))
            << name << " is checked but not in platform/kernel/fault_points.cpp";
    for (std::string_view name : platform::KnownFaultPoints())
        EXPECT_EQ(checked.count(std::string(name)), 1u)
            << name << " is in the table but no source checks it";
}

TEST(FaultPoints, ArmingFromTextTakesKnownNamesOnly) {
    platform::Platform platform;
    std::string error;
    // The first entry is valid, but one unknown name refuses the whole text. Names are
    // case-sensitive.
    EXPECT_FALSE(platform::ArmFaultsFromSpec("GetDC:1,GetDc:1", &error));
    EXPECT_EQ(error.rfind("no fault point is named 'GetDc'; the fault points are ", 0), 0u)
        << error;
    EXPECT_FALSE(platform::ShouldFail("GetDC")) << "nothing armed";
    // The check above already used up call 1 of GetDC; the reset restarts the count so that
    // GetDC:1 means the next call.
    platform::ResetFaults();
    EXPECT_TRUE(platform::ArmFaultsFromSpec("GetDC:1", &error)) << error;
    EXPECT_TRUE(platform::ShouldFail("GetDC"));
}

} // namespace

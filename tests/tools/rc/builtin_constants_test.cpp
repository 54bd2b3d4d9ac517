// The resource compiler knows the public API's constants by the values the headers give them.
#include "tools/rc/rc_symbols.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Written when the build is configured (CMakeLists.txt): each built-in name of the compiler
// that a header of platform/include/win16 defines, with the header's value; ends with a null
// name.
struct HeaderConstant {
    const char* name;
    uint32_t value;
};
extern const HeaderConstant kHeaderConstants[];

namespace {

TEST(RcBuiltinConstants, AgreeWithTheApiHeaders) {
    bool sawPopup = false;
    for (const HeaderConstant* c = kHeaderConstants; c->name; ++c) {
        uint32_t value = 0;
        ASSERT_TRUE(rc::BuiltinConstant(c->name, &value)) << c->name;
        EXPECT_EQ(value, c->value) << c->name;
        sawPopup = sawPopup || std::string(c->name) == "WS_POPUP";
    }
    EXPECT_TRUE(sawPopup) << "the names were gathered from the compiler and the headers";
}

} // namespace

// A host on which fontconfig finds no font at all: fonts cannot be made and text calls fail,
// through the real lookup rather than the fault point. Its own binary, since the lookup is
// asked once per process; the empty configuration is set before anything asks.
#include "tests/platform/gdi/text_fixture.h"

#include <cstdlib>

namespace platform {
namespace {

class NoFontsHost : public ::testing::Environment {
  public:
    void SetUp() override { setenv("FONTCONFIG_FILE", ORV_NO_FONTS_CONF, 1); }
};

const auto* const kHost = ::testing::AddGlobalTestEnvironment(new NoFontsHost);

TEST_F(TextTest, WithoutFontsOnTheHostNothingTextual) {
    EXPECT_EQ(DialogFont(), 0);
    TEXTMETRIC tm{};
    EXPECT_FALSE(GetTextMetrics(dc, &tm)); // the stock system font cannot be had either
    EXPECT_EQ(GetTextExtent(dc, "OK", 2), 0u);
    EXPECT_FALSE(TextOut(dc, 0, 0, "OK", 2));
    RECT r{0, 0, 100, 20};
    EXPECT_EQ(DrawText(dc, "OK", -1, &r, DT_LEFT), 0);
    // Selecting and asking for the face still work: the objects exist, only their faces do not.
    char face[LF_FACESIZE] = {};
    EXPECT_EQ(GetTextFace(dc, sizeof face, face), 6);
    EXPECT_EQ(BoundsNot(kPaper).right, 0);
}

} // namespace
} // namespace platform

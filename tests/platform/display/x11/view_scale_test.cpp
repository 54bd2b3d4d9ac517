// The stretch of the program's screen onto a resized hosting window.
#include "platform/display/x11/view_scale.h"

#include <gtest/gtest.h>

namespace {

using platform::DamageRect;
using platform::ViewScale;

// Every window pixel lies in the block of the screen pixel it shows, so that drawing a screen
// pixel as its block and copying an area pixel by pixel give the same window.
TEST(ViewScaleTest, EachWindowPixelIsInTheBlockOfTheScreenPixelItShows) {
    const struct {
        int screen, view;
    } cases[] = {{4, 10}, {10, 4}, {7, 7}, {640, 1920}, {1920, 1366}, {3, 1}, {1, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " -> " + std::to_string(c.view));
        ViewScale s;
        s.Set(c.screen, c.screen, c.view, c.view);
        EXPECT_EQ(s.Identity(), c.screen == c.view);
        EXPECT_EQ(s.ViewX(0), 0);
        EXPECT_EQ(s.ViewX(c.screen), c.view) << "the blocks cover the window";
        for (int x = 0; x < c.view; ++x) {
            int shown = s.ScreenX(x);
            ASSERT_GE(shown, 0);
            ASSERT_LT(shown, c.screen);
            ASSERT_LE(s.ViewX(shown), x);
            ASSERT_LT(x, s.ViewX(shown + 1));
            ASSERT_EQ(s.ScreenY(x), shown) << "rows as columns";
        }
    }
}

TEST(ViewScaleTest, RectanglesBothWays) {
    ViewScale grow, shrink;
    grow.Set(4, 3, 10, 6);
    shrink.Set(10, 6, 4, 3);
    const struct {
        const ViewScale& scale;
        DamageRect screen, view;
    } toView[] = {
        {grow, {1, 1, 2, 2}, {3, 2, 5, 4}},
        {grow, {0, 0, 4, 3}, {0, 0, 10, 6}},
        {grow, {-5, -5, 99, 99}, {0, 0, 10, 6}}, // clipped to the screen
        {shrink, {0, 0, 10, 6}, {0, 0, 4, 3}},
        {shrink, {1, 1, 2, 2}, {1, 1, 1, 1}}, // a column and row the window skips: empty
    };
    for (const auto& c : toView) {
        DamageRect v = c.scale.ToView(c.screen);
        EXPECT_EQ((std::vector<int>{v.left, v.top, v.right, v.bottom}),
                  (std::vector<int>{c.view.left, c.view.top, c.view.right, c.view.bottom}));
    }
    // Larger pixels, exactly: a window of the program that starts off the screen's left edge
    // starts as many blocks off the real one's.
    ViewScale pixels;
    pixels.Set(100, 75, 400, 300);
    EXPECT_EQ(pixels.ViewX(-3), -12);
    EXPECT_EQ(pixels.ViewX(3), 12);
    EXPECT_EQ(pixels.ViewY(-1), -4);
    // An exposure of the window asks for the screen pixels its pixels show.
    DamageRect s = grow.ToScreen({4, 3, 6, 4});
    EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}), (std::vector<int>{1, 1, 3, 2}));
    DamageRect outside = grow.ToScreen({20, 20, 30, 30});
    EXPECT_TRUE(outside.left >= outside.right);
}

} // namespace

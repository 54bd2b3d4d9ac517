// How the program's screen maps onto the X window that shows it when their sizes differ (a
// hosting window resized after the start): nearest neighbour, each window pixel showing the
// screen pixel it falls on. Pure computation, testable without a server.
#pragma once

#include "platform/display/display.h"

#include <vector>

namespace platform {

class ViewScale {
  public:
    // A screenWidth x screenHeight screen shown in a viewWidth x viewHeight window.
    void Set(int screenWidth, int screenHeight, int viewWidth, int viewHeight);

    bool Identity() const { return identity_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }

    // The first window column (row) that shows screen column x (row y), for x in 0..width:
    // screen column x covers [ViewX(x), ViewX(x + 1)), which is empty where the window is
    // narrower than the screen and that column is not shown.
    int ViewX(int x) const { return Edge(x, screenWidth_, viewWidth_); }
    int ViewY(int y) const { return Edge(y, screenHeight_, viewHeight_); }

    // The screen column (row) that window column x (row y) shows.
    int ScreenX(int x) const { return sourceX_[static_cast<size_t>(x)]; }
    int ScreenY(int y) const { return sourceY_[static_cast<size_t>(y)]; }

    // The window pixels that show the screen rectangle `r`; empty when none does.
    DamageRect ToView(const DamageRect& r) const;
    // The screen pixels that the window rectangle `r` (clipped to the window) shows.
    DamageRect ToScreen(const DamageRect& r) const;

  private:
    static int Edge(int at, int from, int to);

    int screenWidth_ = 0, screenHeight_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
    bool identity_ = true;
    std::vector<int> sourceX_, sourceY_;
};

} // namespace platform

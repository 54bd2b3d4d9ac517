// The help window's vertical scroll bar, drawn by the window itself at the right edge of the
// text: an arrow box at each end and a square thumb that slides between them. It only keeps
// the geometry and the position; the window asks it what a click hit and draws it when painting.
#pragma once

#include <win16.h>

namespace platform::help {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

class VerticalScrollBar {
  public:
    // `bar` in client coordinates; the arrows are squares of its width.
    void Place(const RECT& bar);
    // Positions run from 0 to content - view (0 when everything shows).
    void SetRange(int contentHeight, int viewHeight);
    int Position() const { return position_; }
    int Maximum() const { return maximum_; }
    int View() const { return view_; }
    // Clamped to the range; true when the position changed.
    bool SetPosition(int position);

    const RECT& Bar() const { return bar_; }
    ScrollPart HitTest(POINT client) const;
    // The thumb's rectangle; empty when there is nothing to scroll.
    RECT Thumb() const;
    // The position that puts the thumb's top at `thumbTop` (client y), for dragging.
    int PositionForThumbTop(int thumbTop) const;

    void Draw(HDC dc, ScrollPart pressed) const;

  private:
    int Arrow() const;
    int TrackTop() const { return bar_.top + Arrow(); }
    int TrackBottom() const { return bar_.bottom - Arrow(); }

    RECT bar_{0, 0, 0, 0};
    int position_ = 0;
    int maximum_ = 0;
    int view_ = 0;
};

} // namespace platform::help

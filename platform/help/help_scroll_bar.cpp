/*
 * Turns a scroll position into thumb geometry and back, tells which part of the bar a point falls
 * on, and paints the bar. The thumb is worked out afresh from the bar rectangle, the range and the
 * position whenever it is needed, so there is no stored thumb to go stale. HitTest and Draw share
 * Thumb and the track edges, which keeps what is clicked and what is seen in agreement. Nothing
 * here repaints by itself: SetPosition reports a change and the caller invalidates.
 */
#include "platform/help/help_scroll_bar.h"
#include "platform/user/controls/control_look.h"

#include <algorithm>

namespace platform::help {
namespace {

// A raised box: a black outline, a white upper-left edge and a grey lower-right one; pressed,
// it shows only the grey edge at its upper left.
void DrawBox(HDC dc, const RECT& r, bool pressed) {
    controls::FillSolid(dc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_WINDOWFRAME));
    controls::FillSolid(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1,
                        GetSysColor(COLOR_BTNFACE));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        controls::FillSolid(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, shadow);
        controls::FillSolid(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 1, shadow);
        return;
    }
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    controls::FillSolid(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, light);
    controls::FillSolid(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, light);
    controls::FillSolid(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, shadow);
    controls::FillSolid(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, shadow);
}

// A solid triangle in the middle of the box, pointing up or down.
void DrawArrow(HDC dc, const RECT& r, bool up, bool pressed, bool enabled) {
    // A box 16 wide gives 4 rows, 1, 3, 5 and 7 pixels across when pointing up.
    int size = std::max((r.right - r.left) / 4, 2);
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0);
    int top = (r.top + r.bottom - size) / 2 + (pressed ? 1 : 0);
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
    for (int row = 0; row < size; ++row) {
        int half = up ? row : size - 1 - row;
        controls::FillSolid(dc, cx - half, top + row, cx + half + 1, top + row + 1, ink);
    }
}

RECT Rect(int left, int top, int right, int bottom) {
    RECT r;
    SetRect(&r, (int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom);
    return r;
}

} // namespace

void VerticalScrollBar::Place(const RECT& bar) {
    bar_ = bar;
}

void VerticalScrollBar::SetRange(int contentHeight, int viewHeight) {
    view_ = std::max(viewHeight, 0);
    maximum_ = std::max(contentHeight - view_, 0);
    // A position past the new end is pulled back: with content 500 and view growing from 200 to
    // 350, position 250 becomes 150.
    position_ = std::clamp(position_, 0, maximum_);
}

bool VerticalScrollBar::SetPosition(int position) {
    int clamped = std::clamp(position, 0, maximum_);
    if (clamped == position_)
        return false;
    position_ = clamped;
    return true;
}

int VerticalScrollBar::Arrow() const {
    int width = bar_.right - bar_.left;
    // Capped at half the bar's height so the two arrow boxes never overlap: a bar 16 wide and 20
    // high gets arrows of 10 and no track.
    return std::min(width, std::max((bar_.bottom - bar_.top) / 2, 0));
}

RECT VerticalScrollBar::Thumb() const {
    int size = Arrow();
    int room = TrackBottom() - TrackTop() - size;
    if (maximum_ == 0 || room < 0)
        return Rect(0, 0, 0, 0);
    // Widened before multiplying, since travel times position can exceed an int in a long topic.
    // With room 100, maximum 300 and position 150, the thumb sits 50 below the track's top.
    int top = TrackTop() + (int)((long long)room * position_ / maximum_);
    return Rect(bar_.left, top, bar_.right, top + size);
}

int VerticalScrollBar::PositionForThumbTop(int thumbTop) const {
    int room = TrackBottom() - TrackTop() - Arrow();
    // Without travel, a drag keeps the position, and the division below never meets zero.
    if (room <= 0)
        return position_;
    int offset = std::clamp(thumbTop - TrackTop(), 0, room);
    // Half of `room` is added to round to the nearest position: offset 1, maximum 250 and room 100
    // give 3, not 2.
    return (int)(((long long)offset * maximum_ + room / 2) / room);
}

ScrollPart VerticalScrollBar::HitTest(POINT p) const {
    if (p.x < bar_.left || p.x >= bar_.right || p.y < bar_.top || p.y >= bar_.bottom)
        return ScrollPart::None;
    if (p.y < TrackTop())
        return ScrollPart::LineUp;
    if (p.y >= TrackBottom())
        return ScrollPart::LineDown;
    RECT thumb = Thumb();
    // No thumb means nothing to page through, so the bare track answers no click.
    if (thumb.bottom <= thumb.top)
        return ScrollPart::None;
    if (p.y < thumb.top)
        return ScrollPart::PageUp;
    if (p.y >= thumb.bottom)
        return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

void VerticalScrollBar::Draw(HDC dc, ScrollPart pressed) const {
    if (bar_.right <= bar_.left || bar_.bottom <= bar_.top)
        return;
    bool enabled = maximum_ > 0;
    controls::FillSolid(dc, bar_.left, bar_.top, bar_.right, bar_.bottom,
                        GetSysColor(COLOR_WINDOWFRAME));
    controls::FillSolid(dc, bar_.left + 1, TrackTop(), bar_.right - 1, TrackBottom(),
                        GetSysColor(COLOR_SCROLLBAR));
    RECT up = Rect(bar_.left, bar_.top, bar_.right, TrackTop());
    RECT down = Rect(bar_.left, TrackBottom(), bar_.right, bar_.bottom);
    DrawBox(dc, up, pressed == ScrollPart::LineUp);
    DrawArrow(dc, up, true, pressed == ScrollPart::LineUp, enabled);
    DrawBox(dc, down, pressed == ScrollPart::LineDown);
    DrawArrow(dc, down, false, pressed == ScrollPart::LineDown, enabled);
    RECT thumb = Thumb();
    if (thumb.bottom > thumb.top)
        DrawBox(dc, thumb, false);
}

} // namespace platform::help

// Rectangle helpers. Results wrap at 16 bits as those of Windows 3.1 do.
#include <win16/user.h>

#include <algorithm>

// Plain arithmetic on 16-bit rectangles whose left and top edges are inside and whose right and
// bottom edges are outside. Null pointers are never read. Results are computed before they are
// stored, so the destination may also be a source.
void WINAPI SetRect(RECT FAR* rc, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (rc)
        *rc = RECT{left, top, right, bottom};
}

void WINAPI SetRectEmpty(RECT FAR* rc) {
    if (rc)
        *rc = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(RECT FAR* dst, LPCRECT src) {
    if (dst && src)
        *dst = *src;
}

// A null, zero-sized or inverted rectangle counts as empty.
BOOL WINAPI IsRectEmpty(LPCRECT rc) {
    return !rc || rc->right <= rc->left || rc->bottom <= rc->top;
}

// (0,0)-(10,10) contains (9,9) but not (10,9).
BOOL WINAPI PtInRect(LPCRECT rc, POINT pt) {
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

void WINAPI OffsetRect(RECT FAR* rc, int16_t dx, int16_t dy) {
    if (!rc)
        return;
    // The sum is an int cut back to 16 bits: 32760 + 10 gives -32766.
    rc->left = (int16_t)(rc->left + dx);
    rc->right = (int16_t)(rc->right + dx);
    rc->top = (int16_t)(rc->top + dy);
    rc->bottom = (int16_t)(rc->bottom + dy);
}

// Each side moves, so the width grows by twice dx. A negative dx can invert the rectangle: 0 to 10
// with -6 becomes 6 to 4, which is empty.
void WINAPI InflateRect(RECT FAR* rc, int16_t dx, int16_t dy) {
    if (!rc)
        return;
    rc->left = (int16_t)(rc->left - dx);
    rc->right = (int16_t)(rc->right + dx);
    rc->top = (int16_t)(rc->top - dy);
    rc->bottom = (int16_t)(rc->bottom + dy);
}

BOOL WINAPI IntersectRect(RECT FAR* dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only touch, 0 to 10 and 10 to 20, share nothing.
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL WINAPI UnionRect(RECT FAR* dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b)
        return FALSE;
    // An empty rectangle is left out, so its position does not stretch the union.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dst);
}

// Compares edges only: two empty rectangles at different places are not equal.
BOOL WINAPI EqualRect(LPCRECT a, LPCRECT b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

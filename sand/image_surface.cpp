/*
 * Keeps an off-screen picture in one global block that the constructors lock through Allocate and
 * the destructor releases. With a background, each pixel's cell is followed by its background
 * copy, which RestoreField reads back.
 */
#include "sand/image_surface.h"

ImageSurface::ImageSurface(WORD cx, WORD cy)
    : cx_(cx), cy_(cy), hasBackground_(false), step_(1), block_(0), cells_(nullptr) {
    Allocate();
}

ImageSurface::ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows)
    : cx_(cx), cy_(cy), hasBackground_(true), step_(2), block_(0), cells_(nullptr) {
    Allocate();
    // After a failed Allocate cy_ is 0, so the loop never touches the null cells_.
    for (WORD y = 0; y < cy_; ++y)
        for (WORD x = 0; x < cx_; ++x)
            cells_[Index(x, y) + 1] = backgroundRows[static_cast<DWORD>(y) * cx + x];
    RestoreField();
}

// Zero-filled, so a black field needs nothing more.
void ImageSurface::Allocate() {
    const DWORD bytes = static_cast<DWORD>(cx_) * cy_ * step_ * sizeof(COLORREF);
    block_ = bytes != 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes) : 0;
    if (block_ != 0)
        cells_ = static_cast<COLORREF*>(GlobalLock(block_));
    // Reached by a refused block or a failed lock; zeroing block_ keeps the destructor from
    // freeing it twice.
    if (cells_ == nullptr) {
        if (block_ != 0)
            GlobalFree(block_);
        block_ = 0;
        cx_ = 0;
        cy_ = 0;
    }
}

ImageSurface::~ImageSurface() {
    if (block_ != 0) {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
}

void ImageSurface::RestoreField() {
    const DWORD count = static_cast<DWORD>(cx_) * cy_ * step_;
    // With a background k runs 0, 2, 4, leaving the copies at 1, 3, 5 intact.
    for (DWORD k = 0; k < count; k += step_)
        cells_[k] = hasBackground_ ? cells_[k + 1] : 0;
}

void ImageSurface::CopyRows(COLORREF* rows) const {
    // Turns column order into row order: at 640x480 without background, pixel (2, 5) moves from
    // cell 965 to rows[3202].
    for (WORD y = 0; y < cy_; ++y)
        for (WORD x = 0; x < cx_; ++x)
            rows[static_cast<DWORD>(y) * cx_ + x] = cells_[Index(x, y)];
}

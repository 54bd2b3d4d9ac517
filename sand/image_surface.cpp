#include "sand/image_surface.h"

ImageSurface::ImageSurface(WORD cx, WORD cy)
    : cx_(cx), cy_(cy), hasBackground_(false), step_(1),
      cells_(new COLORREF[static_cast<DWORD>(cx) * cy]()) {}

ImageSurface::ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows)
    : cx_(cx), cy_(cy), hasBackground_(true), step_(2),
      cells_(new COLORREF[static_cast<DWORD>(cx) * cy * 2]) {
    for (WORD y = 0; y < cy; ++y)
        for (WORD x = 0; x < cx; ++x)
            cells_[Index(x, y) + 1] = backgroundRows[static_cast<DWORD>(y) * cx + x];
    RestoreField();
}

ImageSurface::~ImageSurface() {
    delete[] cells_;
}

void ImageSurface::RestoreField() {
    const DWORD count = static_cast<DWORD>(cx_) * cy_ * step_;
    for (DWORD k = 0; k < count; k += step_)
        cells_[k] = hasBackground_ ? cells_[k + 1] : 0;
}

void ImageSurface::CopyRows(COLORREF* rows) const {
    for (WORD y = 0; y < cy_; ++y)
        for (WORD x = 0; x < cx_; ++x)
            rows[static_cast<DWORD>(y) * cx_ + x] = cells_[Index(x, y)];
}

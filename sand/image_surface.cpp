#include "sand/image_surface.h"

ImageSurface::ImageSurface(WORD cx, WORD cy)
    : cx_(cx), cy_(cy), pixels_(new COLORREF[static_cast<DWORD>(cx) * cy]()), background_(nullptr) {
}

ImageSurface::ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows)
    : cx_(cx), cy_(cy), pixels_(new COLORREF[static_cast<DWORD>(cx) * cy]),
      background_(new COLORREF[static_cast<DWORD>(cx) * cy]) {
    for (WORD y = 0; y < cy; ++y)
        for (WORD x = 0; x < cx; ++x)
            background_[Index(x, y)] = backgroundRows[static_cast<DWORD>(y) * cx + x];
    RestoreField();
}

ImageSurface::~ImageSurface() {
    delete[] pixels_;
    delete[] background_;
}

void ImageSurface::RestoreField() {
    const DWORD count = static_cast<DWORD>(cx_) * cy_;
    for (DWORD k = 0; k < count; ++k)
        pixels_[k] = background_ ? background_[k] : 0;
}

void ImageSurface::CopyRows(COLORREF* rows) const {
    for (WORD y = 0; y < cy_; ++y)
        for (WORD x = 0; x < cx_; ++x)
            rows[static_cast<DWORD>(y) * cx_ + x] = pixels_[Index(x, y)];
}

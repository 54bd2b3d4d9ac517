#include "sand/image_surface.h"

ImageSurface::ImageSurface(WORD cx, WORD cy)
    : cx_(cx), cy_(cy), pixels_(new COLORREF[static_cast<DWORD>(cx) * cy]()), background_(nullptr) {
}

ImageSurface::ImageSurface(WORD cx, WORD cy, const COLORREF* background)
    : cx_(cx), cy_(cy), pixels_(new COLORREF[static_cast<DWORD>(cx) * cy]),
      background_(new COLORREF[static_cast<DWORD>(cx) * cy]) {
    const DWORD count = static_cast<DWORD>(cx) * cy;
    for (DWORD k = 0; k < count; ++k)
        background_[k] = background[k];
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

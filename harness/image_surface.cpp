#include "harness/image_surface.h"

ImageSurface::ImageSurface(WORD cx, WORD cy) : buffer_{}, block_(0) {
    Allocate(cx, cy);
    const DWORD count = static_cast<DWORD>(buffer_.width) * buffer_.height;
    for (DWORD k = 0; k < count; ++k)
        buffer_.cells[k] = CellOver(0);
}

ImageSurface::ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows)
    : buffer_{}, block_(0) {
    Allocate(cx, cy);
    for (WORD y = 0; y < buffer_.height; ++y)
        for (WORD x = 0; x < buffer_.width; ++x)
            buffer_.cells[Index(x, y)] = CellOver(backgroundRows[static_cast<DWORD>(y) * cx + x]);
}

// Not zero-filled: the constructors write every cell, and a pixel's place in the overflow plane
// is written before its tag says to read it, so that plane is never filled (nor its pages
// touched) for nothing.
void ImageSurface::Allocate(WORD cx, WORD cy) {
    const DWORD pixels = static_cast<DWORD>(cx) * cy;
    const DWORD bytes = pixels * (sizeof(SandCell) + sizeof(COLORREF));
    HGLOBAL block = bytes != 0 ? GlobalAlloc(GMEM_MOVEABLE, bytes) : 0;
    void FAR* data = block != 0 ? GlobalLock(block) : nullptr;
    if (data == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return;
    }
    block_ = block;
    buffer_.cells = static_cast<SandCell*>(data);
    buffer_.overflow = reinterpret_cast<COLORREF*>(buffer_.cells + pixels);
    buffer_.tags = &tags_;
    buffer_.width = cx;
    buffer_.height = cy;
    buffer_.xStride = cy;
    buffer_.yStride = 1;
}

ImageSurface::~ImageSurface() {
    if (block_ != 0) {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
}

// No cell keeps a colour's tag afterwards, so the tags start again from none.
void ImageSurface::RestoreField() {
    const DWORD count = static_cast<DWORD>(buffer_.width) * buffer_.height;
    for (DWORD k = 0; k < count; ++k)
        buffer_.cells[k].tag = BackgroundTag;
    tags_.Clear();
}

COLORREF ImageSurface::At(DWORD k) const {
    return ShownColour(buffer_.cells[k], &buffer_.overflow[k], tags_);
}

COLORREF ImageSurface::Pixel(SHORT x, SHORT y) const {
    const WORD ux = static_cast<WORD>(x);
    const WORD uy = static_cast<WORD>(y);
    return ux < buffer_.width && uy < buffer_.height ? At(Index(ux, uy)) : 0;
}

void ImageSurface::CopyRows(COLORREF* rows) const {
    for (WORD y = 0; y < buffer_.height; ++y)
        for (WORD x = 0; x < buffer_.width; ++x)
            rows[static_cast<DWORD>(y) * buffer_.width + x] = At(Index(x, y));
}

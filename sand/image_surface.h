// Off-screen drawing surfaces for tests, tools and benchmarks.
#pragma once

#include "sand/drawing_surface.h"

#include <win16.h>

// A 32-bit image of cx x cy pixels, each a COLORREF (0x00BBGGRR). The background is black or
// a copy of a given image (row by row from the top). Coordinates outside the field are
// ignored.
//
// The pixels are kept column by column: grains move down their columns, so a grain's erase
// and plot, tick after tick, fall on the same few cache lines. A background pixel sits right
// after its pixel, on the same line as what it restores. CopyRows gives the ordinary
// row-by-row picture.
//
// The cells are one block of movable global memory, locked for the surface's life, as a
// program's bitmap would be. When it cannot be had (fault injection, or more than a block can
// hold: 16 MB, so 1920x1080 with a background is about the largest) the surface is empty:
// IsReady is zero, Width and Height are 0 and every operation has no effect.
class ImageSurface final : public DrawingSurface {
  public:
    ImageSurface(WORD cx, WORD cy);
    ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    void PlotPixel(SHORT x, SHORT y, COLORREF colour) override {
        if (Inside(x, y))
            cells_[Index(x, y)] = colour;
    }
    void RestorePixel(SHORT x, SHORT y) override {
        if (Inside(x, y))
            cells_[Index(x, y)] = hasBackground_ ? cells_[Index(x, y) + 1] : 0;
    }
    void RestoreField() override;
    BOOL GetPixelBuffer(SandPixelBuffer* buffer) override {
        if (cells_ == nullptr)
            return FALSE;
        *buffer = SandPixelBuffer{cells_, hasBackground_ ? cells_ + 1 : nullptr, cx_,
                                  cy_,    static_cast<DWORD>(cy_) * step_,       step_};
        return TRUE;
    }

    BOOL IsReady() const { return cells_ != nullptr; }
    WORD Width() const { return cx_; }
    WORD Height() const { return cy_; }
    // The pixel at (x, y); 0 outside the field.
    COLORREF Pixel(SHORT x, SHORT y) const { return Inside(x, y) ? cells_[Index(x, y)] : 0; }
    // Writes the cx x cy pixels row by row from the top into `rows`.
    void CopyRows(COLORREF* rows) const;

  private:
    bool Inside(SHORT x, SHORT y) const {
        return static_cast<WORD>(x) < cx_ && static_cast<WORD>(y) < cy_;
    }
    DWORD Index(SHORT x, SHORT y) const {
        return (static_cast<DWORD>(static_cast<WORD>(x)) * cy_ + static_cast<WORD>(y)) * step_;
    }

    WORD cx_;
    WORD cy_;
    bool hasBackground_;
    WORD step_; // cells per pixel: 2 with a background (pixel, then background), else 1
    HGLOBAL block_;
    COLORREF* cells_;

    void Allocate();
};

// Draws nothing: measures the world's own cost.
class NullSurface final : public DrawingSurface {
  public:
    void PlotPixel(SHORT, SHORT, COLORREF) override {}
    void RestorePixel(SHORT, SHORT) override {}
    void RestoreField() override {}
};

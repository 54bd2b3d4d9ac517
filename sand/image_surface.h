// Off-screen drawing surfaces for tests, tools and benchmarks.
#pragma once

#include "sand/drawing_surface.h"

#include <win16.h>

// A 32-bit image of cx x cy pixels, each a COLORREF (0x00BBGGRR). The background is black or
// a copy of a given image (row by row from the top). Coordinates outside the field are
// ignored.
//
// The pixels are kept column by column: grains move down their columns, so a grain's erase
// and plot, tick after tick, fall on the same few cache lines. CopyRows gives the ordinary
// row-by-row picture.
class ImageSurface final : public DrawingSurface {
  public:
    ImageSurface(WORD cx, WORD cy);
    ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    void PlotPixel(SHORT x, SHORT y, COLORREF colour) override {
        if (Inside(x, y))
            pixels_[Index(x, y)] = colour;
    }
    void RestorePixel(SHORT x, SHORT y) override {
        if (Inside(x, y))
            pixels_[Index(x, y)] = background_ ? background_[Index(x, y)] : 0;
    }
    void RestoreField() override;
    BOOL GetPixelBuffer(SandPixelBuffer* buffer) override {
        *buffer = SandPixelBuffer{pixels_, background_, cx_, cy_, cy_, 1};
        return TRUE;
    }

    WORD Width() const { return cx_; }
    WORD Height() const { return cy_; }
    // The pixel at (x, y); 0 outside the field.
    COLORREF Pixel(SHORT x, SHORT y) const { return Inside(x, y) ? pixels_[Index(x, y)] : 0; }
    // Writes the cx x cy pixels row by row from the top into `rows`.
    void CopyRows(COLORREF* rows) const;

  private:
    bool Inside(SHORT x, SHORT y) const {
        return static_cast<WORD>(x) < cx_ && static_cast<WORD>(y) < cy_;
    }
    DWORD Index(SHORT x, SHORT y) const {
        return static_cast<DWORD>(static_cast<WORD>(x)) * cy_ + static_cast<WORD>(y);
    }

    WORD cx_;
    WORD cy_;
    COLORREF* pixels_;
    COLORREF* background_; // null for a black field
};

// Draws nothing: measures the world's own cost.
class NullSurface final : public DrawingSurface {
  public:
    void PlotPixel(SHORT, SHORT, COLORREF) override {}
    void RestorePixel(SHORT, SHORT) override {}
    void RestoreField() override {}
};

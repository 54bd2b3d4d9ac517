// Off-screen drawing surfaces for tests, tools and benchmarks.
#pragma once

#include "sand/drawing_surface.h"
#include "sand/pixel_writers.h"
#include "sand/tagged_cells.h"

#include <win16.h>

// An image of cx x cy pixels, each a COLORREF (0x00BBGGRR). The background is black or a copy
// of a given image (row by row from the top; its colours' top bytes are not kept). Coordinates
// outside the field are ignored.
//
// The pixels are kept column by column: grains move down their columns, so a grain's erase
// and plot, tick after tick, fall on the same few cache lines. Each is a 4-byte tagged cell
// (tagged_cells.h) that holds its background and says what it shows, so erasing and plotting
// the sands' colours store one byte and read nothing from the field. Colours past the 254 the
// tags hold go to an overflow plane of a COLORREF a pixel behind the cells, touched only where
// such a colour is drawn. CopyRows gives the ordinary row-by-row picture. Both ways of drawing
// (the operations and the pixel buffer) go through the same BufferWriter.
//
// The cells, and the overflow plane after them, are one block of movable global memory,
// locked for the surface's life, as a program's bitmap would be. When it cannot be had (fault
// injection, or more than a block can hold: 16 MB, so 1920x1080 is about the largest) the
// surface is empty: IsReady is zero, Width and Height are 0 and every operation has no effect.
class ImageSurface final : public DrawingSurface {
  public:
    ImageSurface(WORD cx, WORD cy);
    ImageSurface(WORD cx, WORD cy, const COLORREF* backgroundRows);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    void PlotPixel(SHORT x, SHORT y, COLORREF colour) override {
        BufferWriter(buffer_).Plot(x, y, colour);
    }
    void RestorePixel(SHORT x, SHORT y) override { BufferWriter(buffer_).Restore(x, y); }
    void RestoreField() override;
    BOOL GetPixelBuffer(SandPixelBuffer* buffer) override {
        if (block_ == 0)
            return FALSE;
        *buffer = buffer_;
        return TRUE;
    }

    BOOL IsReady() const { return block_ != 0; }
    WORD Width() const { return buffer_.width; }
    WORD Height() const { return buffer_.height; }
    // The pixel at (x, y); 0 outside the field.
    COLORREF Pixel(SHORT x, SHORT y) const;
    // Writes the cx x cy pixels row by row from the top into `rows`.
    void CopyRows(COLORREF* rows) const;

  private:
    DWORD Index(WORD x, WORD y) const { return x * buffer_.xStride + y * buffer_.yStride; }
    COLORREF At(DWORD k) const;
    void Allocate(WORD cx, WORD cy);

    SandPixelBuffer buffer_; // all null and 0 while the surface is empty
    HGLOBAL block_;
    SandColourTags tags_;
};

// Draws nothing: measures the world's own cost.
class NullSurface final : public DrawingSurface {
  public:
    void PlotPixel(SHORT, SHORT, COLORREF) override {}
    void RestorePixel(SHORT, SHORT) override {}
    void RestoreField() override {}
};

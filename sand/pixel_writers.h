// The two ways the grain code draws: through a surface's operations, or straight into the
// image a surface describes. Both do exactly the same to the field.
#pragma once

#include "sand/drawing_surface.h"
#include "sand/tagged_cells.h"

#include <win16.h>

class SurfaceWriter {
  public:
    explicit SurfaceWriter(DrawingSurface& surface) : surface_(surface) {}
    void Plot(SHORT x, SHORT y, COLORREF colour) { surface_.PlotPixel(x, y, colour); }
    void Restore(SHORT x, SHORT y) { surface_.RestorePixel(x, y); }
    void Prefetch(SHORT, SHORT) {}

  private:
    DrawingSurface& surface_;
};

// Writes into the tagged cells a SandPixelBuffer describes. Erasing stores a cell's tag and
// nothing else; so does plotting, but for a colour past the tags, which goes to the overflow
// plane as well.
class BufferWriter {
  public:
    explicit BufferWriter(const SandPixelBuffer& buffer) : b_(buffer) {}
    void Plot(SHORT x, SHORT y, COLORREF colour) {
        if (!Inside(x, y))
            return;
        const DWORD k = Index(x, y);
        const BYTE tag = b_.tags->TagOf(colour);
        if (tag == OverflowTag)
            b_.overflow[k] = colour;
        b_.cells[k].tag = tag;
    }
    void Restore(SHORT x, SHORT y) {
        if (Inside(x, y))
            b_.cells[Index(x, y)].tag = BackgroundTag;
    }
    // Asks the cache for the pixel a later grain will write; no effect on the field.
    void Prefetch(SHORT x, SHORT y) {
        if (Inside(x, y))
            __builtin_prefetch(&b_.cells[Index(x, y)], 1);
    }

  private:
    bool Inside(SHORT x, SHORT y) const {
        return static_cast<WORD>(x) < b_.width && static_cast<WORD>(y) < b_.height;
    }
    DWORD Index(SHORT x, SHORT y) const {
        return static_cast<WORD>(x) * b_.xStride + static_cast<WORD>(y) * b_.yStride;
    }

    SandPixelBuffer b_;
};

// The sand world's only way to draw. Coordinates outside the field must have no effect.
//
// A surface that keeps its field in memory as tagged cells (tagged_cells.h) may also describe
// them through GetPixelBuffer; the world then writes the same pixels, in the same order,
// straight into them instead of making two calls per grain. Every other surface (the saver
// window's device context) implements only the three operations.
#pragma once

#include <win16.h>

struct SandCell;
class SandColourTags;

// Pixel (x, y) of the field is element x * xStride + y * yStride of its tagged cells
// (tagged_cells.h) and of its overflow plane; the tags say which colour each tag stands for.
struct SandPixelBuffer {
    SandCell* cells;
    COLORREF* overflow;
    SandColourTags* tags;
    WORD width;
    WORD height;
    DWORD xStride;
    DWORD yStride;
};

class DrawingSurface {
  public:
    virtual void PlotPixel(SHORT x, SHORT y, COLORREF colour) = 0;
    virtual void RestorePixel(SHORT x, SHORT y) = 0;
    virtual void RestoreField() = 0;

    // Non-zero, with *buffer filled, when the field is a plain image the world may write to.
    // The description must stay valid until the tick that asked for it ends.
    virtual BOOL GetPixelBuffer(SandPixelBuffer* buffer) {
        (void)buffer;
        return FALSE;
    }

  protected:
    ~DrawingSurface() = default;
};

// The sand world's only way to draw. Coordinates outside the field must have no effect.
#pragma once

#include <win16.h>

class DrawingSurface {
  public:
    virtual void PlotPixel(SHORT x, SHORT y, COLORREF colour) = 0;
    virtual void RestorePixel(SHORT x, SHORT y) = 0;
    virtual void RestoreField() = 0;

  protected:
    ~DrawingSurface() = default;
};

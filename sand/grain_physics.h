// One grain's step (fall, land, slide) and its rebirth at a new start position.
#pragma once

#include "sand/drawing_surface.h"

#include <win16.h>

// Zero while grain i of sand s is still falling (or i is past the sand's grains); the caller
// then plots it. Non-zero when it landed; everything that changed has been drawn.
BOOL StepGrain(DrawingSurface& surface, WORD s, WORD i);

// A new y, then a new x by the pattern in SaverSettings.style. Draws nothing.
void RespawnGrain(WORD s, WORD i);

// base plus `steps` random steps of -1 or +1.
SHORT RandomWalkOffset(SHORT base, WORD steps);

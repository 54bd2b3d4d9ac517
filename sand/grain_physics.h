// A grain's rebirth at a new start position. (Its step, StepGrain, is in grain_step.h, where
// the grain loop inlines it.)
#pragma once

#include "sand/drawing_surface.h"

#include <win16.h>

// A new y, then a new x by the pattern in SaverSettings.style. Draws nothing.
void RespawnGrain(WORD s, WORD i);

// base plus `steps` random steps of -1 or +1.
SHORT RandomWalkOffset(SHORT base, WORD steps);

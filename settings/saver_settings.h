// The persisted settings of the saver: one record per process, all zero until LoadSettings.
#pragma once

#include <win16.h>

enum SandPattern : WORD {
    Random = 0,
    Bands = 1,
    Streams = 2,
    NarrowSources = 3,
    WideSources = 4,
};

enum ProtectionMode : WORD {
    NoPassword = 0,
    SaverPassword = 1,
    NetworkPassword = 2,
};

#define SAND_COUNT 4

struct SaverSettingsRecord {
    WORD density[SAND_COUNT];   // 0..25
    WORD speed[SAND_COUNT];     // 1..10
    COLORREF color[SAND_COUNT]; // 0x00BBGGRR
    WORD eraseBackground;       // non-zero: black field
    WORD style;                 // a SandPattern, 0..4
};

extern SaverSettingsRecord SaverSettings;

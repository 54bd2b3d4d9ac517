// The sand world: four sands pouring from their sources onto piles kept as one top per column.
//
// One world exists per run, in static storage (SandWorld). It is allocated and placed when the
// saver window is created, advanced once per animation tick, and released at failure and at
// destruction. It draws only through the DrawingSurface it is handed.
#pragma once

#include "sand/drawing_surface.h"
#include "settings/saver_settings.h"

#include <win16.h>

struct Grain {
    SHORT x; // always 0..cx-1
    SHORT y; // negative while waiting above the top edge
};

struct SandStream {
    WORD FAR* sources; // density x positions, or none
    Grain FAR* grains; // grainCount grains, or none
    WORD grainCount;   // 100 x density, 0..2500
    HGLOBAL sourcesBlock;
    HGLOBAL grainsBlock;
};

struct SandWorldRecord {
    SandStream streams[SAND_COUNT];
    SHORT FAR* ColumnTops; // cx tops, cy for an empty column; or none
    WORD cx;
    WORD cy;
    BOOL resetPending;
    WORD ticksSinceScatter;
    HGLOBAL columnTopsBlock;
};

extern SandWorldRecord SandWorld;

// Answers whether keyboard or mouse input for the saver window is waiting, without removing
// it. The saver window passes its own queue test and whatever context that test needs.
typedef BOOL (*SandInputTest)(LPVOID context);

typedef void (*SandSnapshotHook)(void);

// What AllocateSandWorld is given; the engine itself asks the platform for nothing.
struct SandWorldSetup {
    WORD cx; // the screen's size: the saver window passes GetSystemMetrics(SM_CXSCREEN) and
    WORD cy; // GetSystemMetrics(SM_CYSCREEN)
    // The saver window's background snapshot joins the world's lifetime through these hooks:
    // `clearReferences` runs at the end of AllocateSandWorld (no snapshot is held yet) and
    // `release` runs after ReleaseSandWorld has released the world's own buffers. Either may
    // be null.
    SandSnapshotHook clearReferences;
    SandSnapshotHook release;
};

// Non-zero when the world can run (ColumnTops was had). Reads SaverSettings.density. Zero
// also for a screen of no width or height.
BOOL AllocateSandWorld(const SandWorldSetup& setup);

// Gives every grain its first position; right after a successful AllocateSandWorld.
void PlaceInitialGrains(void);

// One tick: pending reset, source drift, scatter clock, then every grain once, asking
// `inputTest` before every fifth grain index and stopping when input waits.
void AdvanceSandWorld(DrawingSurface& surface, SandInputTest inputTest, LPVOID context);

// Every source of every sand that has sources gets a new random column.
void ScatterSources(void);

// Releases the buffers, then the snapshot (through the hook). Safe to call again.
void ReleaseSandWorld(void);

// A fresh process state for tests: releases what is held and forgets the hooks. Call it while
// the platform whose blocks the world holds is still there.
void ResetSandWorld(void);

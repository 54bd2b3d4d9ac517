// The world's buffers: allocated once at window creation, released at failure and destruction.
#include "sand/sand_world.h"
#include "sand/word_math.h"

#include <win16.h>

SandWorldRecord SandWorld;

// Kept from AllocateSandWorld for the release.
static SandSnapshotHook ReleaseSnapshotHook;

// A zero-filled movable block, locked for the whole run. Null when it cannot be had.
static LPVOID AllocateLockedBlock(DWORD bytes, HGLOBAL* block) {
    *block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (*block == 0)
        return nullptr;
    LPVOID p = GlobalLock(*block);
    if (p == nullptr) {
        GlobalFree(*block);
        *block = 0;
    }
    return p;
}

static void ReleaseLockedBlock(HGLOBAL* block) {
    if (*block == 0)
        return;
    GlobalUnlock(*block);
    GlobalFree(*block);
    *block = 0;
}

static void ReleaseGrains(SandStream& st) {
    ReleaseLockedBlock(&st.grainsBlock);
    st.grains = nullptr;
}

static void ReleaseSources(SandStream& st) {
    ReleaseLockedBlock(&st.sourcesBlock);
    st.sources = nullptr;
}

static void AllocateStream(SandStream& st, WORD density) {
    st.grainCount = MulWord(100, density);
    st.sources = nullptr;
    st.grains = nullptr;
    st.sourcesBlock = 0;
    st.grainsBlock = 0;
    if (st.grainCount == 0)
        return;
    st.sources = static_cast<WORD FAR*>(
        AllocateLockedBlock(static_cast<DWORD>(density) * sizeof(WORD), &st.sourcesBlock));
    st.grains = static_cast<Grain FAR*>(
        AllocateLockedBlock(static_cast<DWORD>(st.grainCount) * sizeof(Grain), &st.grainsBlock));
    // Grains without sources: the sand is left out, exactly as when its grains buffer fails.
    // The source patterns need a source for every rebirth, and making the sand's presence
    // depend on the pattern would be a surprise. Failing the whole world for one small block
    // would take away the other sands, against the rule that one sand's buffers failing only
    // costs that sand; and the world keeps all its memory of one kind. Its grainCount stays
    // as computed, like that of a sand whose grains buffer failed.
    if (st.sources == nullptr)
        ReleaseGrains(st);
}

BOOL AllocateSandWorld(const SandWorldSetup& setup) {
    ReleaseSnapshotHook = setup.release;
    for (WORD s = 0; s < SAND_COUNT; ++s)
        AllocateStream(SandWorld.streams[s], SaverSettings.density[s]);
    SandWorld.cx = setup.cx;
    SandWorld.cy = setup.cy;
    SandWorld.ticksSinceScatter = 0;
    SandWorld.ColumnTops = nullptr;
    SandWorld.columnTopsBlock = 0;
    // A screen of no width or height cannot hold a world, and every source and rebirth would
    // divide by it.
    if (SandWorld.cx != 0 && SandWorld.cy != 0) {
        SandWorld.ColumnTops = static_cast<SHORT FAR*>(AllocateLockedBlock(
            static_cast<DWORD>(SandWorld.cx) * sizeof(SHORT), &SandWorld.columnTopsBlock));
        ScatterSources();
    }
    if (SandWorld.ColumnTops != nullptr)
        for (WORD x = 0; x < SandWorld.cx; ++x)
            SandWorld.ColumnTops[x] = AsSigned(SandWorld.cy);
    if (setup.clearReferences != nullptr)
        setup.clearReferences();
    return SandWorld.ColumnTops != nullptr;
}

void ReleaseSandWorld(void) {
    for (SandStream& st : SandWorld.streams) {
        ReleaseGrains(st);
        ReleaseSources(st);
    }
    ReleaseLockedBlock(&SandWorld.columnTopsBlock);
    SandWorld.ColumnTops = nullptr;
    if (ReleaseSnapshotHook != nullptr)
        ReleaseSnapshotHook();
}

void ResetSandWorld(void) {
    ReleaseSnapshotHook = nullptr;
    ReleaseSandWorld();
    SandWorld = SandWorldRecord{};
}

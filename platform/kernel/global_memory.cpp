// Global memory blocks behind 16-bit handles.
//
// Handles look like the platform's movable-block handles (a multiple of 8 plus 6), so a
// handle can never be 0 and a stray small number is rarely mistaken for a live block. The
// table is as large as a 16-bit local descriptor table allows. The program runs on one
// thread; the table is not locked.
#include <win16.h>

#include "platform/kernel/faults.h"
#include "platform/kernel/kernel_state.h"
#include "platform/kernel/large_blocks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest block the 386 platform hands out in one piece.
constexpr DWORD kMaxBlockBytes = 0x00FF0000;
constexpr size_t kMaxBlocks = 8190;

using Block = platform::GlobalBlock;

std::vector<Block>& Blocks() {
    return platform::Kernel().memory.blocks;
}

HGLOBAL HandleOfSlot(size_t slot) {
    return static_cast<HGLOBAL>(((slot + 1) << 3) | 6);
}

Block* BlockOf(HGLOBAL handle) {
    if ((handle & 7) != 6)
        return nullptr;
    size_t slot = (static_cast<size_t>(handle) >> 3) - 1;
    auto& blocks = Blocks();
    if (slot >= blocks.size() || !blocks[slot].used)
        return nullptr;
    return &blocks[slot];
}

// A free slot, growing the table when none is left; SIZE_MAX when the table is full.
size_t FreeSlot() {
    auto& blocks = Blocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!blocks[i].used)
            return i;
    if (blocks.size() >= kMaxBlocks)
        return SIZE_MAX;
    blocks.emplace_back();
    return blocks.size() - 1;
}

BYTE* NewStorage(DWORD bytes, bool zero) {
    return static_cast<BYTE*>(platform::AllocateLargeBlock(bytes, zero));
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes) {
    if (platform::ShouldFail("GlobalAlloc"))
        return 0;
    if (bytes > kMaxBlockBytes)
        return 0;
    const bool moveable = (flags & GMEM_MOVEABLE) != 0;
    // A movable block of no bytes is a handle to a discarded block, as on the platform; a
    // fixed one cannot exist.
    if (bytes == 0 && !moveable)
        return 0;
    size_t slot = FreeSlot();
    if (slot == SIZE_MAX)
        return 0;
    BYTE* data = nullptr;
    if (bytes != 0) {
        data = NewStorage(bytes, (flags & GMEM_ZEROINIT) != 0);
        if (data == nullptr)
            return 0;
    }
    Block& b = Blocks()[slot];
    b.used = true;
    b.data = data;
    b.size = bytes;
    b.flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE);
    b.locks = 0;
    return HandleOfSlot(slot);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    Block* b = BlockOf(handle);
    if (b == nullptr)
        return 0;
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~static_cast<UINT>(GMEM_DISCARDABLE)) | (flags & GMEM_DISCARDABLE);
        return handle;
    }
    const bool moveable = (b->flags & GMEM_MOVEABLE) != 0;
    if (bytes == 0) {
        // Resizing a movable, unlocked block to nothing discards it; the handle stays valid.
        if (!moveable || b->locks != 0)
            return 0;
        std::free(b->data);
        b->data = nullptr;
        b->size = 0;
        return handle;
    }
    if (platform::ShouldFail("GlobalReAlloc"))
        return 0;
    if (bytes > kMaxBlockBytes)
        return 0;
    if (bytes <= b->size) {
        b->size = bytes; // shrinking never moves
        return handle;
    }
    // Growing needs a new place here: allowed for an unlocked movable block, or when the
    // caller says the block may move.
    const bool mayMove = (moveable && b->locks == 0) || (flags & GMEM_MOVEABLE) != 0;
    if (!mayMove)
        return 0;
    BYTE* data = NewStorage(bytes, false);
    if (data == nullptr)
        return 0;
    if (b->size != 0)
        std::memcpy(data, b->data, b->size);
    if (flags & GMEM_ZEROINIT)
        std::memset(data + b->size, 0, bytes - b->size);
    std::free(b->data);
    b->data = data;
    b->size = bytes;
    return handle;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL handle) {
    Block* b = BlockOf(handle);
    if (b == nullptr || b->locks != 0)
        return handle;
    std::free(b->data);
    *b = Block{};
    return 0;
}

void FAR* WINAPI GlobalLock(HGLOBAL handle) {
    Block* b = BlockOf(handle);
    if (b == nullptr || b->data == nullptr)
        return nullptr;
    if (b->locks != 0xFFFF)
        ++b->locks;
    return b->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL handle) {
    Block* b = BlockOf(handle);
    if (b == nullptr || b->locks == 0)
        return FALSE;
    --b->locks;
    return b->locks != 0;
}

DWORD WINAPI GlobalSize(HGLOBAL handle) {
    Block* b = BlockOf(handle);
    return b == nullptr ? 0 : b->size;
}

UINT WINAPI GlobalFlags(HGLOBAL handle) {
    Block* b = BlockOf(handle);
    if (b == nullptr)
        return 0;
    UINT result = b->locks > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : b->locks;
    if (b->flags & GMEM_DISCARDABLE)
        result |= GMEM_DISCARDABLE;
    if (b->data == nullptr)
        result |= GMEM_DISCARDED;
    return result;
}

HGLOBAL WINAPI GlobalHandle(const void FAR* address) {
    if (address == nullptr)
        return 0;
    auto& blocks = Blocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].used && blocks[i].data == address)
            return HandleOfSlot(i);
    return 0;
}

namespace platform {

GlobalBlocks::~GlobalBlocks() {
    for (GlobalBlock& b : blocks)
        std::free(b.data);
}

unsigned LiveGlobalBlocks() {
    unsigned n = 0;
    for (const Block& b : Blocks())
        n += b.used ? 1 : 0;
    return n;
}

} // namespace platform

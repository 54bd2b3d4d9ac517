// Global memory: the GlobalAlloc family with the Win16 flag values.
//
// A handle is a 16-bit number that names a block; GlobalLock turns it into an address and
// counts one lock. Movable blocks may change address when resized while unlocked; fixed blocks
// never move. Allocation fails on fault injection ("GlobalAlloc", "GlobalReAlloc") and when a
// block would exceed what the 16-bit platform could hand out.
#pragma once

#include "win16/types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000

#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags result bits.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
HGLOBAL WINAPI GlobalFree(HGLOBAL block); // 0 on success, the handle when it cannot be freed
void FAR* WINAPI GlobalLock(HGLOBAL block);
BOOL WINAPI GlobalUnlock(HGLOBAL block); // non-zero while the block stays locked
DWORD WINAPI GlobalSize(HGLOBAL block);
UINT WINAPI GlobalFlags(HGLOBAL block);
// The handle of the block at this address; 0 when no block starts there. (The 16-bit call
// takes a selector; on this host an address is what the program holds.)
HGLOBAL WINAPI GlobalHandle(const void FAR* address);

// ---- Host side only: not part of the Win16 API. ----
namespace platform {

// How many blocks are allocated now.
unsigned LiveGlobalBlocks();

} // namespace platform

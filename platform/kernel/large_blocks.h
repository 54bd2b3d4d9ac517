// Memory for large arrays that are touched at thousands of scattered places a tick (bitmaps of
// the screen's size, the frame buffer). With 4 KiB pages nearly every touch also missed the
// address cache, and the page walks kept the prefetches of queued pixels from overlapping; so
// blocks of 2 MiB and more are placed on 2 MiB boundaries and offered to the kernel for huge
// pages. Smaller ones come from the heap.
#pragma once

#include <cstddef>

namespace platform {

// Blocks of this size and more get pages of their own, on huge-page boundaries.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// Null when there is no memory; `zero` clears the block. Freed with std::free.
void* AllocateLargeBlock(size_t bytes, bool zero);

// Hands the pages under bytes [offset, offset + length) of `block` (from AllocateLargeBlock,
// `blockBytes` long; offset a multiple of 2 MiB) back to the system, before the block is freed:
// what they held is lost. A block from the heap keeps its pages.
void DiscardLargeBlockPages(void* block, size_t blockBytes, size_t offset, size_t length);

} // namespace platform

#include "platform/kernel/large_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace platform {

void* AllocateLargeBlock(size_t bytes, bool zero) {
    if (bytes < kHugePageBytes)
        return zero ? std::calloc(bytes, 1) : std::malloc(bytes);
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* p = std::aligned_alloc(kHugePageBytes, rounded);
    if (p == nullptr)
        return nullptr;
    madvise(p, rounded, MADV_HUGEPAGE); // only advice: without it the block works the same
    if (zero)
        std::memset(p, 0, bytes);
    return p;
}

void DiscardLargeBlockPages(void* block, size_t blockBytes, size_t offset, size_t length) {
    // Only a block of its own pages: the mapping was rounded up to whole huge pages.
    if (blockBytes < kHugePageBytes || offset % kHugePageBytes != 0 || offset >= blockBytes)
        return;
    madvise(static_cast<char*>(block) + offset, std::min(length, blockBytes - offset),
            MADV_DONTNEED);
}

} // namespace platform

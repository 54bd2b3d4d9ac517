#include "platform/kernel/large_blocks.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace platform {

void* AllocateLargeBlock(size_t bytes, bool zero) {
    constexpr size_t kHugePage = size_t{2} << 20;
    if (bytes < kHugePage)
        return zero ? std::calloc(bytes, 1) : std::malloc(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p == nullptr)
        return nullptr;
    madvise(p, rounded, MADV_HUGEPAGE); // only advice: without it the block works the same
    if (zero)
        std::memset(p, 0, bytes);
    return p;
}

} // namespace platform

// Storage for screen-sized pixel arrays (the frame buffer, a snapshot of the screen), from the
// same large-block allocator as the bitmaps' global memory (platform/kernel/large_blocks.h).
#pragma once

#include "platform/kernel/large_blocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace platform {

template <class T> struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) {}

    // A container's allocator reports no memory by throwing (GlobalAlloc returns 0 instead);
    // CreateCompatibleBitmap catches it and fails.
    T* allocate(size_t n) {
        void* p = AllocateLargeBlock(n * sizeof(T), false);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U> bool operator==(const PixelAllocator<U>&) const { return true; }
};

using PixelVector = std::vector<uint32_t, PixelAllocator<uint32_t>>;

} // namespace platform

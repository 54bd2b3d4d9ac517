// Storage for screen-sized pixel arrays (the frame buffer, a snapshot of the screen).
//
// The sand touches such arrays at thousands of scattered places a tick. With 4 KiB pages nearly
// every touch also missed the address cache, and the page walks kept the prefetches of the
// queued pixels from overlapping; arrays of 2 MiB and more are therefore placed on 2 MiB
// boundaries and offered to the kernel for huge pages. Smaller ones come from the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace platform {

template <class T> struct PixelAllocator {
    using value_type = T;
    static constexpr size_t kHugePage = size_t{2} << 20;

    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) {}

    T* allocate(size_t n) {
        size_t bytes = n * sizeof(T);
        if (bytes < kHugePage)
            return static_cast<T*>(::operator new(bytes));
        size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (p == nullptr)
            throw std::bad_alloc();
        // Advice only: without huge pages the array works the same, a little slower.
        madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < kHugePage)
            ::operator delete(p);
        else
            std::free(p);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const { return true; }
};

using PixelVector = std::vector<uint32_t, PixelAllocator<uint32_t>>;

} // namespace platform

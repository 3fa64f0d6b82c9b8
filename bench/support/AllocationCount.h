#pragma once
// The counts the allocator replacements (CountingAllocator.h, CountingMalloc.h) keep, and what
// an allocation does to them: counted in all and on its thread, and traced while
// AllocationSites records on that thread.

#include <atomic>
#include <cstdint>

#include "bench/support/AllocationSites.h"

namespace bench {
inline std::atomic<std::uint64_t> allocations{0};
// Those of the calling thread only (a worker of the platform allocates on its own time).
inline thread_local std::uint64_t threadAllocations = 0;
inline std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}
inline std::uint64_t ThreadAllocations() {
    return threadAllocations;
}
// Called by the replaced entry points themselves (one frame above the allocation's caller).
__attribute__((always_inline)) inline void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (AllocationSites::Recording()) AllocationSites::Shared().Note(1);
}
}  // namespace bench

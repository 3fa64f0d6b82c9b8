#pragma once
// Counts heap allocations, to show what a steady frame allocates. Include from exactly one
// file of a benchmark program: it replaces the global operator new and delete. While
// AllocationSites records, each allocation is also traced to where it was made.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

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
}  // namespace bench

// GCC cannot see that these new and delete belong together and warns where it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    ++bench::threadAllocations;
    if (bench::AllocationSites::Recording()) bench::AllocationSites::Shared().Note(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

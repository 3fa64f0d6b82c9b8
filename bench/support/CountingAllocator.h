#pragma once
// Counts heap allocations, to show what a steady frame allocates. Include from exactly one
// file of a benchmark program: it replaces the global operator new and delete. While
// AllocationSites records, each allocation is also traced to where it was made.

#include <cstdlib>
#include <new>

#include "bench/support/AllocationCount.h"

// GCC cannot see that these new and delete belong together and warns where it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t n) {
    bench::CountAllocation();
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

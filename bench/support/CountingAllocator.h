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
// The other plain forms too, so that every block freed here was taken here (a sanitizer's own
// forms would otherwise meet these), and none goes uncounted (stable_sort takes nothrow).
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    bench::CountAllocation();
    return std::malloc(n ? n : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t n) {
    bench::CountAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    bench::CountAllocation();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

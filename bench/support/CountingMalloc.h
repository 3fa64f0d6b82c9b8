#pragma once
// Counts every heap allocation of the program: operator new, and malloc and its kin, which the
// C libraries beneath the window (SDL, the GL driver, fontconfig, FreeType) call. Include from
// exactly one file of a benchmark program, instead of CountingAllocator.h: it replaces the
// allocator's entry points and hands each call on to the C library's own. While
// AllocationSites records, each allocation is traced to where it was made.

#include <cstddef>
#include <new>

#include "bench/support/AllocationCount.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

extern "C" {
__attribute__((noinline)) void* malloc(std::size_t n) {
    bench::CountAllocation();
    return __libc_malloc(n);
}
__attribute__((noinline)) void* calloc(std::size_t count, std::size_t n) {
    bench::CountAllocation();
    return __libc_calloc(count, n);
}
__attribute__((noinline)) void* realloc(void* p, std::size_t n) {
    bench::CountAllocation();
    return __libc_realloc(p, n);
}
__attribute__((noinline)) void* memalign(std::size_t alignment, std::size_t n) {
    bench::CountAllocation();
    return __libc_memalign(alignment, n);
}
__attribute__((noinline)) void* aligned_alloc(std::size_t alignment, std::size_t n) {
    bench::CountAllocation();
    return __libc_memalign(alignment, n);
}
__attribute__((noinline)) int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    bench::CountAllocation();
    void* p = __libc_memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

// GCC cannot see that these new and delete belong together and warns where it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
__attribute__((noinline)) void* operator new(std::size_t n) {
    bench::CountAllocation();
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
#pragma GCC diagnostic pop

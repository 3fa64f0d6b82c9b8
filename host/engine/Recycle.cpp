#include "host/engine/Recycle.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LEAFHOP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LEAFHOP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LEAFHOP_POISON(p, n) ((void)(p), (void)(n))
#define LEAFHOP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::recycle {
namespace {

constexpr std::size_t kGranule = 16;  // what operator new aligns to, so every block keeps it
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB are kept; larger ones are rare

struct Block {
    Block* next;
};

// Per thread, so engines on different threads (tests) never share a list and no lock is taken.
// A block given back on another thread than it was taken on simply joins that thread's list.
thread_local bool listsGone = false;  // trivially destructible: still readable at thread exit
struct Lists {
    std::array<Block*, kClasses> heads{};
    ~Lists() {
        listsGone = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (Block* b = heads[c]) {
                LEAFHOP_UNPOISON(b, (c + 1) * kGranule);
                heads[c] = b->next;
                ::operator delete(b);
            }
    }
};
thread_local Lists lists;

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || listsGone) return ::operator new(size);
    const std::size_t bytes = (c + 1) * kGranule;
    if (Block* b = lists.heads[c]) {
        // Out of the sanitizer's sight while kept: a use after destruction is reported.
        LEAFHOP_UNPOISON(b, bytes);
        lists.heads[c] = b->next;
        return b;
    }
    return ::operator new(bytes);
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses || listsGone) {
        ::operator delete(block);
        return;
    }
    Block* b = static_cast<Block*>(block);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    LEAFHOP_POISON(b, (c + 1) * kGranule);
}

}  // namespace engine::recycle

#include "host/engine/Sequence.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;  // let the sanitizer see every frame's lifetime
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

// Blocks kept for reuse, by size class. Sequences run on the thread that owns the engine;
// the lists are per thread so that engines on different test threads never share them.
thread_local bool listsGone = false;  // trivially destructible: still readable at thread exit
struct FreeLists {
    std::array<std::vector<void*>, kClasses> lists;
    // Room to give back the frames of a busy moment without the list itself growing then.
    FreeLists() {
        for (auto& l : lists) l.reserve(32);
    }
    ~FreeLists() {
        listsGone = true;
        for (auto& l : lists)
            for (void* p : l) ::operator delete(p);
    }
};
thread_local FreeLists freeLists;
thread_local std::uint64_t unrecycled = 0;

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!kRecycle && c < kClasses && !listsGone) ++unrecycled;
    if (!kRecycle || c >= kClasses || listsGone) return ::operator new(size);
    auto& list = freeLists.lists[c];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new((c + 1) * kGranule);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t c = ClassOf(size);
    if (!kRecycle || c >= kClasses || listsGone) {
        ::operator delete(frame);
        return;
    }
    try {
        freeLists.lists[c].push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

std::uint64_t Sequence::promise_type::UnrecycledFrames() {
    return unrecycled;
}

}  // namespace engine

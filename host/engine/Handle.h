#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Anything a handle can point at: scene objects and components. Each one owns a slot in a
// process-wide table; the slot's generation moves on when the target dies, so a handle can
// always answer "is it still there?" without dangling.
class Tracked {
  public:
    Tracked();
    Tracked(const Tracked&);  // a copy is a new target with a slot of its own
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    // Objects and components come and go with every scene: their memory is kept for the next.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const;

  private:
    uint32_t slot_;
};

namespace detail {
Tracked* Resolve(uint32_t index, uint32_t generation);
}

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
    Handle(const T* target) {  // NOLINT: implicit so that `handle = &object` reads plainly
        if (target) {
            const Tracked* t = target;
            index_ = t->slotIndex();
            generation_ = t->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(static_cast<const T*>(other.Get())) {}  // NOLINT

    T* Get() const {
        Tracked* t = detail::Resolve(index_, generation_);
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool alive() const { return Get() != nullptr; }
    explicit operator bool() const { return alive(); }
    // True for a handle that was never set, as opposed to one whose target died.
    bool empty() const { return generation_ == 0; }
    void Reset() { index_ = generation_ = 0; }

    bool operator==(const Handle& o) const {
        return index_ == o.index_ && generation_ == o.generation_;
    }
    bool operator!=(const Handle& o) const { return !(*this == o); }
    bool operator==(const T* p) const { return Get() == p; }

    // The target as the slot table holds it, and pointing at one that is known to be a T: for
    // code that only declares T, such as a copy's remap or a folder that must not include T.
    Tracked* Untyped() const { return detail::Resolve(index_, generation_); }
    void SetUntyped(const Tracked* target) {
        index_ = target ? target->slotIndex() : 0;
        generation_ = target ? target->slotGeneration() : 0;
    }

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

/*
 * Keeps the slot table behind handles: a Tracked object holds one slot from construction to
 * destruction, and an index with a generation is resolved back to that object. Destruction empties
 * the slot and moves its generation on, so handles made earlier resolve to null. Freed slots form
 * a linked list that is used up before the table grows.
 */
#include "host/engine/Handle.h"

#include <vector>

#include "host/engine/Recycle.h"

namespace engine {
namespace {
struct Slot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
    // Only read while the slot is free; 0 ends the list, as slot 0 is never handed out.
    uint32_t nextFree = 0;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the null handle
    uint32_t freeHead = 0;
};
Table& Slots() {
    static Table table;
    return table;
}
uint32_t Acquire(Tracked* t) {
    Table& tb = Slots();
    uint32_t index;
    if (tb.freeHead != 0) {
        index = tb.freeHead;
        tb.freeHead = tb.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(tb.slots.size());
        tb.slots.emplace_back();
    }
    tb.slots[index].target = t;
    return index;
}
}  // namespace

void* Tracked::operator new(std::size_t size) {
    return recycle::Take(size);
}
void Tracked::operator delete(void* block, std::size_t size) noexcept {
    recycle::Give(block, size);
}

Tracked::Tracked() : slot_(Acquire(this)) {}
Tracked::Tracked(const Tracked&) : slot_(Acquire(this)) {}
// A handle made at generation 3 stops matching once this sets 4, even after a new object takes the
// slot.
Tracked::~Tracked() {
    Table& tb = Slots();
    Slot& s = tb.slots[slot_];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is reserved for "never set"
    s.nextFree = tb.freeHead;
    tb.freeHead = slot_;
}
uint32_t Tracked::slotGeneration() const {
    return Slots().slots[slot_].generation;
}

namespace detail {
Tracked* Resolve(uint32_t index, uint32_t generation) {
    if (generation == 0) return nullptr;
    Table& tb = Slots();
    if (index >= tb.slots.size()) return nullptr;
    const Slot& s = tb.slots[index];
    return s.generation == generation ? s.target : nullptr;
}
}  // namespace detail

}  // namespace engine

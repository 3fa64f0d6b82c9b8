/*
 * Keeps the handlers of the event bus and delivers events to them. The one bus holds each
 * registration twice: in a list per event type, which gives the delivery order, and in a hash set,
 * which finds duplicates and the registration to remove. Adding and removing must change both
 * together. A broadcast looks up the list by the event's run-time type and passes the event to
 * each registration, which checks that an engine-tracked subscriber still lives before calling it.
 */
#include "core/EventManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/engine/Log.h"

namespace core {

namespace detail {

Subscription::Subscription(std::type_index eventType_, std::type_index operationType_,
                           const void* address, const engine::Tracked* tracked)
    : eventType(eventType_), operationType(operationType_), address_(address) {
    // An untracked subscriber keeps slot and generation 0 and is told apart by its address alone.
    if (tracked) {
        // Identified by its handle slot, so a new object at a recycled address is a new one.
        tracked_ = true;
        slot_ = tracked->slotIndex();
        generation_ = tracked->slotGeneration();
    }
}

namespace {
std::string Readable(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    // The demangler allocates the name with malloc, so it is freed here once copied; on failure
    // the pointer is null, which free accepts.
    std::free(name);
    return text;
}
}  // namespace

void Subscription::Deliver(GameEvent& evt) {
    // The generation must match as well as the slot, so an object that later took over the slot
    // does not pass for the subscriber.
    if (tracked_ && !engine::detail::Resolve(slot_, generation_)) {
        if (!reportedDead_) {
            reportedDead_ = true;
            engine::LogError("EventManager: a handler of " + Readable(typeid(evt)) +
                             " belongs to an object that was destroyed without unsubscribing; "
                             "it is skipped");
        }
        return;
    }
    Call(evt);
}

// The event type needs no check of its own, as it is part of operationType. That comparison must
// come before SameOperation, which casts the other registration to its own class without checking.
bool Subscription::SameHandler(const Subscription& other) const {
    return address_ == other.address_ && tracked_ == other.tracked_ && slot_ == other.slot_ &&
           generation_ == other.generation_ && operationType == other.operationType &&
           SameOperation(other);
}

// The member function pointer is left out, so two handlers of one object with the same signature
// collide and SameHandler separates them. Slot and generation are packed into one number: slot 5
// of generation 2 gives 0x200000005.
std::size_t Subscription::Hash() const {
    std::size_t h = std::hash<const void*>()(address_);
    std::uint64_t id = static_cast<std::uint64_t>(generation_) << 32 | slot_;
    h ^= std::hash<std::uint64_t>()(id) + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= operationType.hash_code() + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

}  // namespace detail

namespace {

using SubscriptionPtr = std::shared_ptr<detail::Subscription>;
using List = std::vector<SubscriptionPtr>;

// With is_transparent here and in SameHandler, the set can be searched with a plain Subscription,
// so a removal needs no shared pointer for its probe.
struct SubscriptionHash {
    using is_transparent = void;
    std::size_t operator()(const SubscriptionPtr& s) const { return s->Hash(); }
    std::size_t operator()(const detail::Subscription& s) const { return s.Hash(); }
};
struct SameHandler {
    using is_transparent = void;
    static const detail::Subscription& Of(const SubscriptionPtr& s) { return *s; }
    static const detail::Subscription& Of(const detail::Subscription& s) { return s; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return Of(a).SameHandler(Of(b));
    }
};

struct Bus {
    // Event type -> its handlers in subscription order. A list is never changed in place: a
    // change stores a new list, so a broadcast in progress keeps walking the one it began with.
    std::unordered_map<std::type_index, std::shared_ptr<const List>> events;
    // Subscriber handler -> the registration made for it.
    std::unordered_set<SubscriptionPtr, SubscriptionHash, SameHandler> lookups;
};

Bus& TheBus() {
    static Bus bus;
    return bus;
}

}  // namespace

void EventManager::Add(std::shared_ptr<detail::Subscription> subscription) {
    Bus& bus = TheBus();
    // Subscribing the same handler twice leaves one registration, at its first place in the order.
    if (bus.lookups.find(*subscription) != bus.lookups.end()) return;
    bus.lookups.insert(subscription);
    // Copied out now, because the pointer is moved into a list below.
    const std::type_index type = subscription->eventType;
    auto it = bus.events.find(type);
    if (it == bus.events.end()) {
        bus.events.emplace(type, std::make_shared<const List>(List{std::move(subscription)}));
        return;
    }
    // Grows a copy, so a broadcast walking the old list does not reach the new handler.
    auto grown = std::make_shared<List>(*it->second);
    grown->push_back(std::move(subscription));
    it->second = std::move(grown);
}

void EventManager::Remove(const detail::Subscription& probe) {
    Bus& bus = TheBus();
    auto found = bus.lookups.find(probe);
    if (found == bus.lookups.end()) return;
    // The probe is only an equal stand-alone object; the list is searched for the pointer the set
    // holds.
    const detail::Subscription* registered = found->get();
    auto it = bus.events.find(probe.eventType);
    if (it != bus.events.end()) {
        const List& old = *it->second;
        auto shorter = std::make_shared<List>(old);
        for (auto r = shorter->rbegin(); r != shorter->rend(); ++r) {
            if (r->get() == registered) {
                // base() points one past the element a reverse iterator names, so it is advanced
                // first. With three handlers and r on the last, r.base() is the end and
                // std::next(r).base() is index 2.
                shorter->erase(std::next(r).base());
                break;
            }
        }
        // An emptied list is dropped with its entry, so HasEntry is true only while a handler is
        // registered.
        if (shorter->empty())
            bus.events.erase(it);
        else
            it->second = std::move(shorter);
    }
    bus.lookups.erase(found);
}

void EventManager::Broadcast(GameEvent& evt) {
    Bus& bus = TheBus();
    // Handlers subscribed to a base class of the event are not found.
    auto it = bus.events.find(std::type_index(typeid(evt)));
    if (it == bus.events.end()) return;
    // Hold the list as it stands: handlers may change the bus while it is walked.
    std::shared_ptr<const List> delivering = it->second;
    for (const SubscriptionPtr& s : *delivering) s->Deliver(evt);
}

// A broadcast in progress holds its own list and still delivers to the rest of it.
void EventManager::RemoveAllListeners() {
    Bus& bus = TheBus();
    bus.lookups.clear();
    bus.events.clear();
}

// Handlers whose object died without unsubscribing still count, since delivery skips them but does
// not remove them.
std::size_t EventManager::ListenerCount(std::type_index eventType) {
    const Bus& bus = TheBus();
    auto it = bus.events.find(eventType);
    return it == bus.events.end() ? 0 : it->second->size();
}

bool EventManager::HasEntry(std::type_index eventType) {
    return TheBus().events.count(eventType) != 0;
}

std::size_t EventManager::SubscriptionCount() {
    return TheBus().lookups.size();
}

}  // namespace core

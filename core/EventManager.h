#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/GameEvent.h"
#include "host/engine/Handle.h"

namespace core {

namespace detail {

// One registration: a subscriber object and one of its handler operations, for one event type.
// Two registrations made separately from the same object and operation are the same handler.
class Subscription {
  public:
    Subscription(std::type_index eventType, std::type_index operationType, const void* address,
                 const engine::Tracked* tracked);
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    virtual ~Subscription() = default;

    // Views the event as the subscribed type and calls the handler. A subscriber that is an
    // engine object and has died since is skipped with one log line instead of being called.
    void Deliver(GameEvent& evt);
    bool SameHandler(const Subscription& other) const;
    std::size_t Hash() const;

    const std::type_index eventType;
    const std::type_index operationType;

  protected:
    virtual void Call(GameEvent& evt) = 0;
    virtual bool SameOperation(const Subscription& other) const = 0;

  private:
    const void* address_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool tracked_ = false;
    bool reportedDead_ = false;
};

template <class Obj, class Fn, class Arg>
class MemberSubscription final : public Subscription {
  public:
    MemberSubscription(Obj* object, Fn fn)
        : Subscription(typeid(std::remove_cvref_t<Arg>), typeid(MemberSubscription), object,
                       TrackedOf(object)),
          object_(object),
          fn_(fn) {}

  protected:
    void Call(GameEvent& evt) override { (object_->*fn_)(static_cast<Arg>(evt)); }
    bool SameOperation(const Subscription& other) const override {
        // operationType already matched, so the other one is a MemberSubscription of this type
        return static_cast<const MemberSubscription&>(other).fn_ == fn_;
    }

  private:
    static const engine::Tracked* TrackedOf(Obj* object) {
        if constexpr (std::is_base_of_v<engine::Tracked, Obj>)
            return object;
        else
            return nullptr;
    }
    Obj* object_;
    Fn fn_;
};

}  // namespace detail

// The process-wide event bus: handlers keyed by event type, delivered in the order they
// subscribed. It outlives scenes; only a restart of the run clears it.
//
//   EventManager::AddListener(this, &TileManager::onNewPhaseEvent);   // at creation
//   EventManager::RemoveListener(this, &TileManager::onNewPhaseEvent); // when destroyed
//   EventManager::Broadcast(Events::NewPhaseEvent);
//
// A broadcast delivers to the handlers subscribed when it began: subscribing or unsubscribing
// during delivery only changes later broadcasts. A handler may broadcast again; that nested
// broadcast completes before the outer one goes on.
class EventManager {
  public:
    template <class T, class Obj, class C>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, C>
    static void AddListener(Obj* subscriber, void (C::*handler)(T&)) {
        Add(std::make_shared<detail::MemberSubscription<Obj, decltype(handler), T&>>(subscriber,
                                                                                     handler));
    }
    template <class T, class Obj, class C>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, C>
    static void AddListener(Obj* subscriber, void (C::*handler)(const T&)) {
        Add(std::make_shared<detail::MemberSubscription<Obj, decltype(handler), const T&>>(
            subscriber, handler));
    }

    // Does nothing when that object and operation are not subscribed.
    template <class T, class Obj, class C>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, C>
    static void RemoveListener(Obj* subscriber, void (C::*handler)(T&)) {
        Remove(detail::MemberSubscription<Obj, decltype(handler), T&>(subscriber, handler));
    }
    template <class T, class Obj, class C>
    requires std::derived_from<T, GameEvent> && std::derived_from<Obj, C>
    static void RemoveListener(Obj* subscriber, void (C::*handler)(const T&)) {
        Remove(detail::MemberSubscription<Obj, decltype(handler), const T&>(subscriber, handler));
    }

    // Delivers to the handlers of the event's exact run-time type.
    static void Broadcast(GameEvent& evt);
    // For a sender that makes a fresh event: Broadcast(DailyUpdatedEvent{}).
    static void Broadcast(GameEvent&& evt) { Broadcast(evt); }
    static void RemoveAllListeners();

    // Handlers subscribed to T; 0 also when T has no entry at all.
    template <class T>
    static std::size_t ListenerCount() {
        return ListenerCount(typeid(T));
    }
    static std::size_t ListenerCount(std::type_index eventType);
    static bool HasEntry(std::type_index eventType);
    // Every registration of every type.
    static std::size_t SubscriptionCount();

  private:
    static void Add(std::shared_ptr<detail::Subscription> subscription);
    static void Remove(const detail::Subscription& probe);
};

}  // namespace core

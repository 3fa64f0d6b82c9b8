/*
 * Pins down how EventManager delivers events: in which order, what a change made during delivery
 * does, and what becomes of subscribers that are gone. The listeners append tags such as "a.phase"
 * to one shared journal, and comparing the whole journal checks order and count together. The
 * subscriptions are static state shared between tests, so the fixture clears them before and after
 * a test. Listener::during lets a test run its own code from inside a delivery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

using core::EventManager;
using core::NewPhaseEvent;
using core::SwipeEvent;
using Journal = std::vector<std::string>;

namespace {

// A plain subscriber that writes what it receives.
struct Listener {
    Journal* journal;
    std::string name;
    std::function<void()> during;  // run inside the next delivery, then forgotten

    void OnPhase(const NewPhaseEvent&) {
        journal->push_back(name + ".phase");
        // Taken out of the field before it runs, because the callback may broadcast the same
        // event: the nested OnPhase then finds nothing to run and the recursion ends.
        if (auto f = std::move(during)) {
            // A moved-from std::function may hold anything, so it is emptied explicitly.
            during = nullptr;
            f();
        }
    }
    void OnPhaseAgain(const NewPhaseEvent&) { journal->push_back(name + ".again"); }
    void OnSwipe(SwipeEvent& e) {
        journal->push_back(name + ".swipe" + std::to_string(int(e.distance)));
    }
};

struct BusFixture : ::testing::Test {
    Journal j;
    Listener a{&j, "a", {}};
    Listener b{&j, "b", {}};
    Listener c{&j, "c", {}};
    // A subscription left over from an earlier test would refer to a listener that no longer
    // exists.
    void SetUp() override { EventManager::RemoveAllListeners(); }
    void TearDown() override { EventManager::RemoveAllListeners(); }
    void Phase() { EventManager::Broadcast(core::Events::NewPhaseEvent); }
};

}  // namespace

TEST_F(BusFixture, DeliversInSubscriptionOrderToTheExactTypeOnly) {
    // b goes first so that the expected order differs from both the names and the order of
    // declaration.
    EventManager::AddListener(&b, &Listener::OnPhase);
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&a, &Listener::OnSwipe);
    Phase();
    EXPECT_EQ(j, (Journal{"b.phase", "a.phase"}));

    j.clear();
    core::Events::SwipeEvent.distance = 7;
    EventManager::Broadcast(core::Events::SwipeEvent);
    EXPECT_EQ(j, (Journal{"a.swipe7"}));

    // A handler of the base type is not reached by a derived event.
    struct Base {
        int calls = 0;
        void On(const core::GameEvent&) { ++calls; }
    } base;
    EventManager::AddListener(&base, &Base::On);
    Phase();
    EXPECT_EQ(base.calls, 0);
}

TEST_F(BusFixture, SelfUnsubscribeFinishesThatDeliveryAndStopsTheNext) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnPhase);
    // If this removal shifted the list under the running loop, b would be passed over.
    a.during = [&] { EventManager::RemoveListener(&a, &Listener::OnPhase); };
    Phase();
    EXPECT_EQ(j, (Journal{"a.phase", "b.phase"}));
    j.clear();
    Phase();
    EXPECT_EQ(j, (Journal{"b.phase"}));
}

TEST_F(BusFixture, ChangesDuringDeliveryOnlyAffectLaterBroadcasts) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnPhase);
    // a removes b (further down the list) and adds c, while the event is being delivered
    a.during = [&] {
        EventManager::RemoveListener(&b, &Listener::OnPhase);
        EventManager::AddListener(&c, &Listener::OnPhase);
    };
    Phase();
    // The receivers are settled when the broadcast starts: b still gets this one although it was
    // just removed, and c has to wait for the next.
    EXPECT_EQ(j, (Journal{"a.phase", "b.phase"}));
    j.clear();
    Phase();
    EXPECT_EQ(j, (Journal{"a.phase", "c.phase"}));
}

TEST_F(BusFixture, NestedBroadcastCompletesBeforeTheOuterGoesOn) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnSwipe);
    core::Events::SwipeEvent.distance = 3;
    a.during = [&] {
        EventManager::Broadcast(core::Events::SwipeEvent);
        Phase();  // the same type again, from inside its own delivery
    };
    Phase();
    // The outer phase reaches a, whose callback sends the swipe (b.swipe3) and then a full inner
    // phase (a.phase, b.phase). Only after that does the outer one go on to b, giving the last
    // b.phase.
    EXPECT_EQ(j, (Journal{"a.phase", "b.swipe3", "a.phase", "b.phase", "b.phase"}));
}

TEST_F(BusFixture, SameObjectAndOperationIsOneSubscription) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnPhase);
    EventManager::AddListener(&a, &Listener::OnPhase);  // made again: keeps its first place
    // Two, not three: a subscription is identified by the object together with the member
    // function.
    EXPECT_EQ(EventManager::ListenerCount<NewPhaseEvent>(), 2u);
    Phase();
    EXPECT_EQ(j, (Journal{"a.phase", "b.phase"}));

    EventManager::RemoveListener(&a, &Listener::OnPhase);
    EventManager::RemoveListener(&a, &Listener::OnPhase);  // twice: nothing more happens
    EventManager::RemoveListener(&c, &Listener::OnPhase);  // never subscribed
    j.clear();
    Phase();
    EXPECT_EQ(j, (Journal{"b.phase"}));
    EXPECT_EQ(EventManager::SubscriptionCount(), 1u);
}

TEST_F(BusFixture, TwoOperationsOfOneObjectAreTwoSubscriptionsInTheOrderMade) {
    EventManager::AddListener(&a, &Listener::OnPhaseAgain);
    EventManager::AddListener(&a, &Listener::OnPhase);
    Phase();
    EXPECT_EQ(j, (Journal{"a.again", "a.phase"}));
    EventManager::RemoveListener(&a, &Listener::OnPhaseAgain);
    j.clear();
    Phase();
    EXPECT_EQ(j, (Journal{"a.phase"}));
}

TEST_F(BusFixture, RemovingTheLastSubscriberRemovesTheTypeUntilSomeoneSubscribesAgain) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EXPECT_TRUE(EventManager::HasEntry(typeid(NewPhaseEvent)));
    EventManager::RemoveListener(&a, &Listener::OnPhase);
    EXPECT_FALSE(EventManager::HasEntry(typeid(NewPhaseEvent)));
    // Broadcasting a type that has no entry is allowed and reaches nobody.
    Phase();
    EXPECT_TRUE(j.empty());
    EventManager::AddListener(&b, &Listener::OnPhase);
    EXPECT_TRUE(EventManager::HasEntry(typeid(NewPhaseEvent)));
    Phase();
    EXPECT_EQ(j, (Journal{"b.phase"}));
}

TEST_F(BusFixture, RemoveAllListenersForgetsEveryoneAndLetsThemSubscribeAgain) {
    EventManager::AddListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&b, &Listener::OnSwipe);
    EventManager::RemoveAllListeners();
    Phase();
    EventManager::Broadcast(core::Events::SwipeEvent);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(EventManager::SubscriptionCount(), 0u);
    // an unsubscription made after the clear finds nothing and does nothing
    EventManager::RemoveListener(&a, &Listener::OnPhase);
    EventManager::AddListener(&a, &Listener::OnPhase);
    Phase();
    EXPECT_EQ(j, (Journal{"a.phase"}));
}

namespace {
// Subscribes on creation and has no matching removal, which is the situation the next test needs.
class PhaseCounter : public engine::ComponentOf<PhaseCounter> {
  public:
    // The counter lives outside the component so that it can still be read after the component is
    // destroyed. It must be set before the first broadcast, as OnPhase writes through it
    // unchecked.
    int* calls = nullptr;
    void OnPhase(const NewPhaseEvent&) { ++*calls; }

  protected:
    void Created() override { EventManager::AddListener(this, &PhaseCounter::OnPhase); }
};
}  // namespace

TEST_F(BusFixture, ADestroyedSubscriberThatForgotToUnsubscribeIsSkippedNotCalled) {
    int calls = 0;
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("forgetful");
    o.AddComponent<PhaseCounter>().calls = &calls;
    Phase();
    EXPECT_EQ(calls, 1);
    e.DestroyNow(o);
    engine::LogCapture log;
    Phase();
    Phase();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("destroyed without unsubscribing"));
    // One line after two broadcasts: the lost subscriber is reported once, not on each delivery.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    // a new component, possibly at the same address, is a new subscriber
    engine::SceneObject& fresh = e.CreateObject("fresh");
    fresh.AddComponent<PhaseCounter>().calls = &calls;
    // The lost subscriber's entry is skipped but still counted, so this is the old one plus the
    // fresh one.
    EXPECT_EQ(EventManager::ListenerCount<NewPhaseEvent>(), 2u);
    Phase();
    EXPECT_EQ(calls, 2);
}

TEST_F(BusFixture, AFreshEventIsDeliveredLikeASharedOne) {
    struct Rewards {
        std::vector<int> ids;
        void On(const core::RewardReceivedEvent& e) { ids.push_back(e.id); }
    } rewards;
    EventManager::AddListener(&rewards, &Rewards::On);
    core::RewardReceivedEvent evt;
    evt.id = 12;
    EventManager::Broadcast(evt);
    EventManager::Broadcast(core::RewardReceivedEvent{});
    // 12 comes from the filled event, 0 from the temporary one, whose id keeps its default.
    EXPECT_EQ(rewards.ids, (std::vector<int>{12, 0}));
}

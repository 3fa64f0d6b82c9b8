#pragma once

#include "core/GameEvent.h"

namespace core {

// One shared, reusable instance of each event type. A sender overwrites the fields right before
// sending; receivers read them during delivery and never keep the object.
struct Events {
    static inline ::core::PlayerMoveEvent PlayerMoveEvent{};
    static inline ::core::GetCoinEvent GetCoinEvent{};
    static inline ::core::NewPhaseEvent NewPhaseEvent{};
    static inline ::core::QuestCompletedEvent GoalCompetedEvent{};
    static inline ::core::DailyUpdatedEvent DailyUpdatedEvent{};
    static inline ::core::DieEvent DieEvent{};
    static inline ::core::SwipeEvent SwipeEvent{};
    static inline ::core::RewardedAdEndedEvent RewardedAdEndedEvent{};
    static inline ::core::RewardReceivedEvent RewardReceivedEvent{};
};

}  // namespace core

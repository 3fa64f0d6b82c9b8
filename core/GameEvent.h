#pragma once

#include <cstdint>

#include "host/engine/Math.h"

namespace progress {
struct Quest;
}

namespace core {

// Base of every event carried by the bus. Events are delivered by their exact type.
class GameEvent {
  public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    virtual ~GameEvent() = default;
};

// A move of the character has just started towards the neighbour in `direction`.
class PlayerMoveEvent : public GameEvent {
  public:
    engine::Vec2 direction;
};

// Declared with the others; nothing sends or receives it.
class GetCoinEvent : public GameEvent {};

// The character has reached the next tile.
class NewPhaseEvent : public GameEvent {};

// A daily quest was completed. `newQuest` is always left empty by the senders.
class QuestCompletedEvent : public GameEvent {
  public:
    progress::Quest* quest = nullptr;
    progress::Quest* newQuest = nullptr;
};

// A new set of daily quests has been drawn.
class DailyUpdatedEvent : public GameEvent {};

// The character has been killed.
class DieEvent : public GameEvent {};

// A swipe was recognised: one of the four unit directions and its length in pixels along the
// dominant axis.
class SwipeEvent : public GameEvent {
  public:
    engine::Vec2 direction;
    float distance = 0.f;
};

// Declared with the others; nothing sends or receives it.
class RewardedAdEndedEvent : public GameEvent {};

// The reward of the quest with this id has been collected.
class RewardReceivedEvent : public GameEvent {
  public:
    std::int32_t id = 0;
};

}  // namespace core

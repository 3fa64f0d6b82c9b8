#pragma once

#include "host/engine/Component.h"

namespace progress {

// Daily quests. Placeholder until the daily-quest work lands: the game state calls these
// operations at set-up, and they do nothing yet.
class QuestManager : public engine::ComponentOf<QuestManager> {
  public:
    // Draws a new set of quests into the game state.
    void GetDailyQuests() {}
    // Works out the quest level, the rewards and the time left.
    void InitQuests() {}
};

}  // namespace progress

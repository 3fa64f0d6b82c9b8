#pragma once

#include "host/engine/Component.h"
#include "progress/PlayerData.h"

namespace progress {

// Daily quests. Placeholder until the daily-quest work lands: the game state calls these
// operations at set-up and the run reports its steps, and they do nothing yet.
class QuestManager : public engine::ComponentOf<QuestManager> {
  public:
    // Draws a new set of quests into the game state.
    void GetDailyQuests() {}
    // Works out the quest level, the rewards and the time left.
    void InitQuests() {}
    // One step (or, for the per-run counts, the run's count) towards the quests of `type`.
    void CheckIsCompleted(QuestType /*type*/, int /*count*/) {}
};

}  // namespace progress

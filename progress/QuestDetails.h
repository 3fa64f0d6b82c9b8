#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

namespace progress {

// One entry of the quest catalogue; quests drawn from it carry its id.
struct QuestDetails {
    std::int32_t id = 0;
    std::int32_t lvl = 1;
    std::int32_t goal = 1;
    std::int32_t reward = 0;
    QuestType type = QuestType::CoinsForRun;
    std::string icon;         // sprite shown in the quest list
    std::string description;  // locale key; "{0}" takes the goal
    bool chained = false;
    std::int32_t nextQuest = 0;  // id of the chained entry; nothing follows chains yet
    bool saveProgress = false;   // true: reports add up; false: each report stands alone
};

// The catalogue file: the set's length and the entries.
struct QuestCatalogue {
    float timeForChalange = 86400.f;
    std::vector<QuestDetails> quests;
};

// "CoinsForRun" -> QuestType::CoinsForRun; false for a name that is no type.
bool QuestTypeFromName(std::string_view name, QuestType& type);

// Reads a catalogue. Each bad entry is left out with one log line naming `source`; a file that
// is no catalogue at all gives an empty one.
QuestCatalogue ReadQuestCatalogue(std::string_view text, std::string_view source);
QuestCatalogue LoadQuestCatalogue(const std::string& path);

}  // namespace progress

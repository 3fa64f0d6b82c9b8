#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace progress {

class MainManager;

// A string field of the record may be absent (never set), which both encodings keep apart from
// an empty text where they can.
using OptionalString = std::optional<std::string>;
using StringList = std::vector<std::string>;

enum class QuestType : std::int32_t {
    CoinsForRun = 0,
    TotalCoins = 1,
    ScoreForRun = 2,
    TotalScore = 3,
    NoAbilities = 4,
    AbilitiesCountForRun = 5,
    CoinsWithCoinsRain = 6,
    ShieldMonsters = 7,
    RunsCount = 8,
};

// One drawn daily quest.
struct Quest {
    std::int32_t id = 0;
    std::int32_t lvl = 0;
    std::int32_t goal = 0;
    QuestType type = QuestType::CoinsForRun;
    std::int32_t progress = 0;
    OptionalString description;
    bool isPassed = false;
    bool isRewardReceived = false;
    bool isNew = false;
    std::int32_t reward = 0;
    bool saveProgress = false;

    bool operator==(const Quest&) const = default;
};

struct Quests {
    std::vector<Quest> quests;

    bool operator==(const Quests&) const = default;
};

struct AvailableMaps {
    StringList maps;

    bool operator==(const AvailableMaps&) const = default;
};

// Holds the game state's own skin list, not a copy of it.
struct AvailableSkins {
    std::shared_ptr<StringList> skins = std::make_shared<StringList>();

    bool operator==(const AvailableSkins& other) const;
};

// The saved record. Members stay in this order: both encodings follow it.
struct PlayerData {
    // All numbers 0, flags false, strings absent, and three new empty wrappers.
    PlayerData() = default;
    // A snapshot of the state's numbers, flags and strings that shares the state's quest
    // list, map list and skin list (defined with the game state).
    explicit PlayerData(const MainManager& state);

    std::int32_t score = 0;
    std::int32_t stars = 0;
    std::int32_t bestScore = 0;
    std::int32_t diamonds = 0;
    bool isFirstRun = false;
    bool tutorialCompleted = false;
    std::int32_t energy = 0;
    std::int32_t lastEnergyTime = 0;
    std::int32_t lastTimeInGame = 0;
    std::int32_t lastTimeDaysInRow = 0;
    std::int32_t lastTimeFreeDiamonds = 0;
    std::int32_t lastTimeQuestsTime = 0;
    bool hasEndlessEnergy = false;
    std::int32_t lastSaveTime = 0;
    std::int32_t rateUsStatus = 0;
    std::int32_t questsDay = 0;
    bool isOneHourTaken = false;
    bool isDailyResultShowed = false;
    std::shared_ptr<Quests> questsProgress = std::make_shared<Quests>();
    std::shared_ptr<AvailableMaps> availableMaps = std::make_shared<AvailableMaps>();
    std::shared_ptr<AvailableSkins> availableSkins = std::make_shared<AvailableSkins>();
    bool isFreeCoinsGiven = false;
    OptionalString currentSkin;
    std::int32_t level = 0;
    std::int32_t witch = 0;
    std::int32_t witchHealth = 0;
    std::int32_t currentGoal = 0;
    bool noAds = false;
    std::int32_t daysInRow = 0;
    OptionalString currentMap;
    bool isSoundOn = false;

    // Compares contents, not which objects are shared.
    bool operator==(const PlayerData& other) const;
};

// Calls visit(name, field) for every member of the record in declared order; both encodings
// and the save tool walk the record through this one list. Works on const records too.
template <typename Record, typename Visitor>
void VisitRecordFields(Record& r, Visitor&& visit) {
    visit("score", r.score);
    visit("stars", r.stars);
    visit("bestScore", r.bestScore);
    visit("diamonds", r.diamonds);
    visit("isFirstRun", r.isFirstRun);
    visit("tutorialCompleted", r.tutorialCompleted);
    visit("energy", r.energy);
    visit("lastEnergyTime", r.lastEnergyTime);
    visit("lastTimeInGame", r.lastTimeInGame);
    visit("lastTimeDaysInRow", r.lastTimeDaysInRow);
    visit("lastTimeFreeDiamonds", r.lastTimeFreeDiamonds);
    visit("lastTimeQuestsTime", r.lastTimeQuestsTime);
    visit("hasEndlessEnergy", r.hasEndlessEnergy);
    visit("lastSaveTime", r.lastSaveTime);
    visit("rateUsStatus", r.rateUsStatus);
    visit("questsDay", r.questsDay);
    visit("isOneHourTaken", r.isOneHourTaken);
    visit("isDailyResultShowed", r.isDailyResultShowed);
    visit("questsProgress", r.questsProgress);
    visit("availableMaps", r.availableMaps);
    visit("availableSkins", r.availableSkins);
    visit("isFreeCoinsGiven", r.isFreeCoinsGiven);
    visit("currentSkin", r.currentSkin);
    visit("level", r.level);
    visit("witch", r.witch);
    visit("witchHealth", r.witchHealth);
    visit("currentGoal", r.currentGoal);
    visit("noAds", r.noAds);
    visit("daysInRow", r.daysInRow);
    visit("currentMap", r.currentMap);
    visit("isSoundOn", r.isSoundOn);
}

// The same for the members of a quest.
template <typename QuestRecord, typename Visitor>
void VisitQuestFields(QuestRecord& q, Visitor&& visit) {
    visit("id", q.id);
    visit("lvl", q.lvl);
    visit("goal", q.goal);
    visit("type", q.type);
    visit("progress", q.progress);
    visit("description", q.description);
    visit("isPassed", q.isPassed);
    visit("isRewardReceived", q.isRewardReceived);
    visit("isNew", q.isNew);
    visit("reward", q.reward);
    visit("saveProgress", q.saveProgress);
}

}  // namespace progress

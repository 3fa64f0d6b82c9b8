/*
 * Builds the player records that the progress tests validate, encode, save and load. Several
 * samples start from Typical() and change just the fields their case is about, so an edit there
 * reaches them and the tests that count on its values. SmallContent() supplies the limits that
 * Typical() has to fit. The makers build a record anew on each call, so a test can damage its own
 * without disturbing another, and All() lists them by name for tests that go through the whole
 * set.
 */
#pragma once

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "progress/PlayerData.h"
#include "progress/RecordValidation.h"

namespace samples {

using progress::PlayerData;
using progress::Quest;
using progress::QuestType;

// prefix + n, built by appending (GCC 12 warns falsely on "literal" + std::string at -O3).
inline std::string Numbered(const char* prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// Derives the numbers and two of the flags from id, so that quests with different ids differ in
// several fields at once. Id 4, for instance, gives lvl 2, goal 40, progress 4 and reward 200,
// with isPassed true and saveProgress false.
inline Quest MakeQuest(int id, QuestType type, std::string description) {
    Quest q;
    q.id = id;
    q.lvl = 1 + id % 3;
    q.goal = 10 * id;
    q.type = type;
    q.progress = id;
    q.description = std::move(description);
    q.isPassed = id % 2 == 0;
    q.isNew = true;
    q.reward = 50 * id;
    q.saveProgress = id % 3 == 0;
    return q;
}

// A content of five goals, three skins and two maps, which Typical() fits.
inline progress::RecordLimits SmallContent() {
    // The validation tests expect figures taken from here, and skin1 and map1 as the fallbacks, so
    // a change to these limits has to be carried over to them.
    progress::RecordLimits limits;
    limits.goalCount = 5;
    limits.skins = {"skin1", "skin2", "skin5"};
    limits.maps = {"map1", "map2"};
    limits.maxEnergy = 20;
    return limits;
}

// A player a few days in.
inline PlayerData Typical() {
    // Must pass validation against SmallContent() without a repair: goal 4 of 5, energy 17 of 20,
    // and a current skin and map that are both owned and known. Otherwise a test that damages one
    // field would see more than one repair.
    PlayerData p;
    p.stars = 1240;
    p.bestScore = 57;
    p.diamonds = 3;
    p.isFirstRun = true;
    p.tutorialCompleted = true;
    p.energy = 17;
    p.lastEnergyTime = 1718000000;
    p.lastTimeInGame = 1718000500;
    // Read as Unix seconds this is exactly midnight UTC, 19884 * 86400.
    p.lastTimeDaysInRow = 1717977600;
    p.lastTimeFreeDiamonds = 1717900000;
    p.lastTimeQuestsTime = 1717990000;
    p.hasEndlessEnergy = true;
    p.lastSaveTime = 1718000600;
    p.rateUsStatus = 1;
    p.isFreeCoinsGiven = true;
    p.currentSkin = "skin2";
    p.currentGoal = 4;
    p.daysInRow = 3;
    p.currentMap = "map1";
    p.isSoundOn = true;
    p.questsProgress->quests = {MakeQuest(1, QuestType::CoinsForRun, "quest_coins_run"),
                                MakeQuest(4, QuestType::TotalScore, "quest_total_score"),
                                MakeQuest(7, QuestType::NoAbilities, "quest_no_abilities"),
                                MakeQuest(9, QuestType::ShieldMonsters, "quest_shield_monsters"),
                                MakeQuest(12, QuestType::RunsCount, "quest_runs")};
    p.availableMaps->maps = {"map1", "map2"};
    *p.availableSkins->skins = {"skin1", "skin2", "skin5"};
    return p;
}

// What a first launch saves.
inline PlayerData FreshInstall() {
    PlayerData p;
    p.bestScore = 10;
    p.isFirstRun = true;
    p.energy = 20;
    p.lastEnergyTime = 1718000000;
    p.lastTimeInGame = 1718000000;
    // 90000 seconds are 25 hours, which puts this more than a day before the other times.
    p.lastTimeFreeDiamonds = 1718000000 - 90000;
    p.lastTimeQuestsTime = 1718000000;
    p.hasEndlessEnergy = true;
    p.lastSaveTime = 1718000000;
    p.currentSkin = "skin1";
    p.daysInRow = 1;
    p.currentMap = "map1";
    p.isSoundOn = true;
    // The index serves as quest type and name suffix while ids start at 1, so the first quest has
    // id 1, type 0 and the text "quest_0".
    for (int i = 0; i < 5; ++i) {
        p.questsProgress->quests.push_back(
            MakeQuest(i + 1, static_cast<QuestType>(i), Numbered("quest_", i)));
    }
    p.availableMaps->maps = {"map1"};
    *p.availableSkins->skins = {"skin1"};
    return p;
}

// Every string absent, every list empty: a record built with nothing behind it.
inline PlayerData Blank() {
    return PlayerData();
}

// Repeats the same text in different places of one record: skin5 is both worn and listed, skin1 is
// also a map name, and three quests share one description. A format that writes a repeated string
// once and refers back to it is exercised here.
inline PlayerData SharedStrings() {
    PlayerData p = Typical();
    p.currentSkin = "skin5";                   // also in the skin list
    p.currentMap = "map2";                     // also in the map list
    p.availableMaps->maps.push_back("skin1");  // a map named like a skin
    p.questsProgress->quests[1].description = "quest_coins_run";
    p.questsProgress->quests[2].description = "quest_coins_run";
    return p;
}

// Sets absent strings beside empty ones, in the current skin and map and in the first two quests,
// so that a reader which turns one into the other can be caught.
inline PlayerData NullAndEmptyStrings() {
    PlayerData p = Typical();
    p.currentSkin.reset();
    p.currentMap = "";
    p.questsProgress->quests[0].description.reset();
    p.questsProgress->quests[1].description = "";
    p.availableMaps->maps.push_back("");
    p.availableSkins->skins->clear();  // an empty list beside a full one
    return p;
}

inline PlayerData NonAscii() {
    PlayerData p = Typical();
    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the "a" of "and" would become part of \xB1.
    p.currentSkin =
        "skin_\xC3\xB1"
        "and\xC3\xBA_\xE6\x97\xA5\xE6\x9C\xAC_\xF0\x9F\x90\xB8";
    p.availableSkins->skins->push_back(*p.currentSkin);
    p.availableMaps->maps.push_back("quote\" backslash\\ newline\n tab\t e\xCC\x81");
    p.questsProgress->quests[3].description = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    return p;
}

// Drives the integers to both ends of int, with neighbours mostly at opposite ends so that swapped
// fields would show. Validation would not let this record through unchanged.
inline PlayerData Extremes() {
    PlayerData p = Typical();
    p.score = INT_MIN;
    p.stars = INT_MAX;
    p.bestScore = INT_MIN;
    p.diamonds = INT_MAX;
    p.energy = -1;
    p.lastEnergyTime = INT_MIN;
    p.lastTimeInGame = INT_MAX;
    p.lastTimeDaysInRow = INT_MIN;
    p.lastTimeFreeDiamonds = INT_MAX;
    p.lastTimeQuestsTime = INT_MIN;
    p.lastSaveTime = INT_MAX;
    p.rateUsStatus = INT_MIN;
    p.questsDay = INT_MAX;
    p.level = INT_MIN;
    p.witch = INT_MAX;
    p.witchHealth = INT_MIN;
    p.currentGoal = INT_MAX;
    p.daysInRow = INT_MIN;
    p.isFirstRun = p.tutorialCompleted = p.hasEndlessEnergy = p.isOneHourTaken = true;
    p.isDailyResultShowed = p.isFreeCoinsGiven = p.noAds = p.isSoundOn = true;
    // A reference, so the writes land in the record's own list. The other four quests keep
    // ordinary values.
    Quest& q = p.questsProgress->quests[0];
    q.id = INT_MIN;
    q.lvl = INT_MAX;
    q.goal = INT_MIN;
    q.type = static_cast<QuestType>(INT_MAX);
    q.progress = INT_MAX;
    q.reward = INT_MIN;
    q.isPassed = q.isRewardReceived = q.isNew = q.saveProgress = true;
    return p;
}

// Lists long enough for every kind of null run after their elements.
inline PlayerData LongLists() {
    PlayerData p = Typical();
    // Together with Typical()'s three this makes 260 skins, all with different names.
    for (int i = 0; i < 257; ++i) p.availableSkins->skins->push_back(Numbered("s", i));
    // Makes 513 maps, but i % 50 gives only fifty new names, so m0 comes back at i = 50 and long
    // runs of repeated strings follow.
    for (int i = 0; i < 511; ++i) p.availableMaps->maps.push_back(Numbered("m", i % 50));
    for (int i = 0; i < 12; ++i) {
        p.questsProgress->quests.push_back(
            MakeQuest(100 + i, static_cast<QuestType>(i % 9), Numbered("q", i % 4)));
    }
    return p;
}

// Holds a function rather than a record, so a sample is built only when make is called.
struct Named {
    const char* name;
    PlayerData (*make)();
};

inline void PrintTo(const Named& n, std::ostream* os) {
    *os << n.name;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new sample reaches the tests that loop over this list only once it is added here.
inline const std::vector<Named>& All() {
    static const std::vector<Named> all = {
        {"Typical", Typical},
        {"FreshInstall", FreshInstall},
        {"Blank", Blank},
        {"SharedStrings", SharedStrings},
        {"NullAndEmptyStrings", NullAndEmptyStrings},
        {"NonAscii", NonAscii},
        {"Extremes", Extremes},
        {"LongLists", LongLists},
    };
    return all;
}

}  // namespace samples

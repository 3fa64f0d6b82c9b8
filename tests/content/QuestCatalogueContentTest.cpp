#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/engine/Log.h"
#include "progress/QuestDetails.h"

namespace {

const std::string kContent = LEAFHOP_CONTENT_DIR;

TEST(GameQuestCatalogue, EveryLevelCanDrawFromEightOrMoreAndEveryReportedTypeIsThere) {
    // Opened before the load so that a complaint from the loader is caught.
    engine::LogCapture log;
    const auto c = progress::LoadQuestCatalogue(kContent + "/data/Quests.json");
    EXPECT_EQ(log.text(), "");
    EXPECT_FLOAT_EQ(c.timeForChalange, 86400.f);
    std::map<int, int> perLevel;
    std::set<int> ids;
    std::set<progress::QuestType> types;
    for (const auto& q : c.quests) {
        // A level without quests has no entry; the lookup below then reads 0 and fails.
        ++perLevel[q.lvl];
        EXPECT_TRUE(ids.insert(q.id).second) << "id " << q.id << " twice";
        types.insert(q.type);
        EXPECT_TRUE(std::filesystem::exists(kContent + "/art/" + q.icon + ".svg")) << q.icon;
        // One pick-up per report: a per-run count above one could never pass.
        if (q.type == progress::QuestType::AbilitiesCountForRun && !q.saveProgress) {
            EXPECT_EQ(q.goal, 1) << q.id;
        }
    }
    for (int lvl = 1; lvl <= 3; ++lvl) EXPECT_GE(perLevel[lvl], 8) << "level " << lvl;
    using T = progress::QuestType;
    for (T t : {T::CoinsForRun, T::TotalCoins, T::ScoreForRun, T::TotalScore,
                T::AbilitiesCountForRun, T::CoinsWithCoinsRain, T::ShieldMonsters, T::RunsCount})
        EXPECT_TRUE(types.count(t)) << static_cast<int>(t);
    // No reporter counts it: a quest of it could never be passed.
    EXPECT_FALSE(types.count(T::NoAbilities));
}

TEST(GameQuestCatalogue, EveryLevelHasKindsEnoughForASetWithNoTypeTwice) {
    // A report counts towards the first open quest of its type only: a set of five needs five
    // types at its level, or one of its quests waits idle behind another.
    const auto c = progress::LoadQuestCatalogue(kContent + "/data/Quests.json");
    std::map<int, std::set<progress::QuestType>> typesPerLevel;
    for (const auto& q : c.quests) typesPerLevel[q.lvl].insert(q.type);
    for (int lvl = 1; lvl <= 3; ++lvl) EXPECT_GE(typesPerLevel[lvl].size(), 5u) << "level " << lvl;
}

TEST(GameQuestCatalogue, EveryDescriptionIsTranslatedWithItsGoal) {
    const auto c = progress::LoadQuestCatalogue(kContent + "/data/Quests.json");
    for (const char* locale : {"en", "ru", "de", "es", "fr"}) {
        std::ifstream in(kContent + "/locales/" + locale + ".json");
        const auto table = nlohmann::json::parse(in)["tables"]["Translates"];
        for (const auto& q : c.quests) {
            auto it = table.find(q.description);
            ASSERT_NE(it, table.end()) << locale << ": " << q.description;
            // A plain text, or a text in each plural form.
            std::vector<std::string> texts;
            if (it->is_object())
                for (const auto& form : *it) texts.push_back(form.get<std::string>());
            else
                texts.push_back(it->get<std::string>());
            // "a power-up" reads its goal of one in words.
            if (q.goal > 1) {
                for (const std::string& text : texts)
                    EXPECT_NE(text.find("{0}"), std::string::npos) << locale << text;
            }
        }
    }
}

}  // namespace

/*
 * Loads the real goal list and holds it to the rules that keep progress sensible: unique animals
 * and ids, rising star costs, rewards that never shrink, and a translated name in five languages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "host/engine/Log.h"
#include "progress/Goal.h"

namespace {

const std::string kGoalsContent = LEAFHOP_CONTENT_DIR;

TEST(GameGoalChain, TenGoalsGrowingEachAnimalOnceAndEveryNameTranslated) {
    engine::LogCapture log;
    const auto goals = progress::LoadGoals(kGoalsContent + "/data/Goals.json");
    EXPECT_EQ(log.text(), "");
    // Stops the test here if the list is short, because front(), goals[0] and goals[1] are read
    // below.
    ASSERT_GE(goals.size(), 10u);
    std::set<std::string> animals;
    std::set<int> ids;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const auto& g = goals[i];
        // insert() reports false in `second` when the value is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(animals.insert(g.skin).second) << g.skin << " twice";
        EXPECT_TRUE(ids.insert(g.id).second) << "id " << g.id << " twice";
        EXPECT_EQ(g.goalName, "goal_" + g.skin);
        EXPECT_GT(g.diamondsReward, 0) << g.skin;
        // The first goal has no predecessor. Stars must rise strictly, while a reward may equal
        // the one before it.
        if (i > 0) {
            EXPECT_GT(g.starsToComplete, goals[i - 1].starsToComplete) << g.skin;
            EXPECT_GE(g.diamondsReward, goals[i - 1].diamondsReward) << g.skin;
        }
    }
    // The first goal comes within a beginner's run; the first reward buys the cheapest
    // diamond skin (3) together with the second.
    EXPECT_LE(goals.front().starsToComplete, 10);
    EXPECT_GE(goals[0].diamondsReward + goals[1].diamondsReward, 3);
    for (const char* locale : {"en", "ru", "de", "es", "fr"}) {
        std::ifstream in(kGoalsContent + "/locales/" + locale + ".json");
        // The table is copied out because the parsed document is a temporary that ends with this
        // statement. A file that cannot be opened makes parse throw, which fails the test.
        const auto table = nlohmann::json::parse(in)["tables"]["Translates"];
        for (const auto& g : goals) EXPECT_TRUE(table.contains(g.goalName)) << locale << g.goalName;
    }
}

}  // namespace

/*
 * Checks that progress::ReadGoals keeps the usable entries of a goal list, skips the bad ones with
 * a log line, and returns an empty list when the text holds no list at all.
 */
#include <gtest/gtest.h>

#include "host/engine/Log.h"
#include "progress/Goal.h"
#include "tests/support/LogLines.h"

namespace {

TEST(GoalChainReader, BadEntriesAreLeftOutWithALineAndTheRestKeepsItsOrder) {
    engine::LogCapture log;
    const auto goals = progress::ReadGoals(R"({ "goals": [
        {"goalName": "goal_fox", "id": 1, "starsToComplete": 10, "diamondsReward": 2, "skin": "fox"},
        {"goalName": "goal_owl", "id": 2, "starsToComplete": 0, "diamondsReward": 2, "skin": "owl"},
        {"goalName": "goal_owl", "id": 3, "starsToComplete": 5, "diamondsReward": -1, "skin": "owl"},
        {"goalName": "goal_owl", "id": 4, "starsToComplete": 5, "diamondsReward": 1},
        {"id": 5, "starsToComplete": 5, "diamondsReward": 1, "skin": "owl"},
        {"goalName": "goal_owl", "id": 6.5, "starsToComplete": 5, "diamondsReward": 1, "skin": "owl"},
        "deer",
        {"goalName": "goal_bear", "id": 7, "starsToComplete": 30, "diamondsReward": 9, "skin": "bear"}
      ]})",
                                           "fixture");
    // Six of the eight entries fail, in order: zero stars, a negative reward, no skin, no name, a
    // fractional id, and a string in place of an object.
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals[0].skin, "fox");
    EXPECT_EQ(goals[1].skin, "bear");
    EXPECT_EQ(goals[1].starsToComplete, 30);
    EXPECT_EQ(goals[1].diamondsReward, 9);
    EXPECT_EQ(testsupport::LinesWith(log, "left out"), 6);

    // An unclosed array, a root that is not an object, and a 'goals' that is not a list end the
    // same way.
    for (const char* broken : {"[1, 2", "[]", R"({"goals": 3})"}) {
        engine::LogCapture none;
        EXPECT_TRUE(progress::ReadGoals(broken, "broken").empty()) << broken;
        EXPECT_EQ(testsupport::LinesWith(none, "broken: no 'goals' list"), 1) << broken;
    }
}

}  // namespace

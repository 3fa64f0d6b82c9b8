/*
 * Checks how ValidateRecord mends a player record in place under given content limits, and what it
 * reports. The table-driven test damages one Typical() record, applies the expected outcome to a
 * second one and compares the two whole, so a repair that spilled into a neighbouring field shows
 * up as well. A second pass over the mended record must then find nothing. The plain tests after
 * the table cover a blank record, limits without content and lists that are gone altogether.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "progress/RecordValidation.h"
#include "tests/progress/SampleRecords.h"

using progress::PlayerData;
using progress::RecordLimits;
using progress::ValidateRecord;

namespace {

// One row of the table. Both functions get their own fresh Typical() record, and says is matched
// as a prefix, so a row may leave out the old and new values.
struct Damage {
    const char* name;
    std::function<void(PlayerData&)> damage;
    std::function<void(PlayerData&)> repaired;  // what the game makes of it
    const char* says;                           // the start of the one repair it reports
};

// GoogleTest finds this through the namespace of Damage, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class RecordValidationDamage : public testing::TestWithParam<Damage> {};

TEST_P(RecordValidationDamage, IsRepairedOnceAndNamed) {
    PlayerData record = samples::Typical();
    GetParam().damage(record);
    PlayerData expected = samples::Typical();
    // This record was never damaged, so a row must repeat the part of the damage that is meant to
    // survive, as the skin rows do with the owned list.
    GetParam().repaired(expected);

    const auto repairs = ValidateRecord(record, samples::SmallContent());
    // A fatal check, because the next line reads repairs[0], which an empty list does not have.
    ASSERT_EQ(repairs.size(), 1u) << progress::DescribeRepairs(repairs);
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // a prefix and npos for anything else.
    EXPECT_EQ(repairs[0].Text().rfind(GetParam().says, 0), 0u) << repairs[0].Text();
    EXPECT_EQ(record, expected);
    // What was repaired comes through as it is.
    EXPECT_TRUE(ValidateRecord(record, samples::SmallContent()).empty());
}

// The expected values lean on SmallContent(): its goalCount of 5 is where a goal of 99999 lands,
// and its maxEnergy of 20 is the energy ceiling. The streak runs from 1 to 6, so 0 and 7 test both
// edges. The row names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordValidationDamage,
    testing::Values(
        Damage{"NegativeDiamonds", [](PlayerData& p) { p.diamonds = -1; },
               [](PlayerData& p) { p.diamonds = 0; }, "diamonds balance is negative (-1 -> 0)"},
        Damage{"LowestStars", [](PlayerData& p) { p.stars = INT_MIN; },
               [](PlayerData& p) { p.stars = 0; }, "stars balance is negative"},
        Damage{"StarsPastTheCap", [](PlayerData& p) { p.stars = INT_MAX; },
               [](PlayerData& p) { p.stars = progress::kMaxBalance; },
               "stars balance is above 1000000000"},
        Damage{"NegativeBestScore", [](PlayerData& p) { p.bestScore = -3; },
               [](PlayerData& p) { p.bestScore = 0; }, "bestScore"},
        Damage{"EnergyPastItsCeiling", [](PlayerData& p) { p.energy = INT_MAX; },
               [](PlayerData& p) { p.energy = 20; }, "energy balance is above 20"},
        Damage{"NegativeGoal", [](PlayerData& p) { p.currentGoal = -1; },
               [](PlayerData& p) { p.currentGoal = 0; }, "currentGoal is negative (-1 -> 0)"},
        Damage{"GoalPastTheChain", [](PlayerData& p) { p.currentGoal = 99999; },
               [](PlayerData& p) { p.currentGoal = 5; }, "currentGoal is past the goal chain"},
        Damage{"StreakOfZero", [](PlayerData& p) { p.daysInRow = 0; },
               [](PlayerData& p) { p.daysInRow = 1; }, "daysInRow is below the first day"},
        Damage{"StreakOfSeven", [](PlayerData& p) { p.daysInRow = 7; },
               [](PlayerData& p) { p.daysInRow = 6; }, "daysInRow is past the last day"},
        Damage{"TimeBefore1970", [](PlayerData& p) { p.lastEnergyTime = INT_MIN; },
               [](PlayerData& p) { p.lastEnergyTime = 0; }, "lastEnergyTime is before 1970"},
        Damage{"RateUsPastRated", [](PlayerData& p) { p.rateUsStatus = 40; },
               [](PlayerData& p) { p.rateUsStatus = 3; }, "rateUsStatus is above 3"},
        Damage{"NegativeQuestReward",
               [](PlayerData& p) { p.questsProgress->quests[2].reward = -500; },
               [](PlayerData& p) { p.questsProgress->quests[2].reward = 0; },
               "questsProgress.quests[2].reward balance is negative"},
        Damage{"SkinNotOwned", [](PlayerData& p) { *p.availableSkins->skins = {"skin1"}; },
               [](PlayerData& p) {
                   *p.availableSkins->skins = {"skin1"};
                   // The record wore skin2, which the shortened list no longer holds, so the
                   // choice falls back to skin1. The list itself needs no repair, which keeps the
                   // count at one.
                   p.currentSkin = "skin1";
               },
               "currentSkin is not owned (\"skin2\" -> \"skin1\")"},
        Damage{"SkinTheContentLacks",
               [](PlayerData& p) {
                   // Owning skin99 rules out the "not owned" repair, leaving its absence from the
                   // limits as the only reason to change the skin.
                   p.availableSkins->skins->push_back("skin99");
                   p.currentSkin = "skin99";
               },
               [](PlayerData& p) {
                   p.availableSkins->skins->push_back("skin99");  // kept: nothing is lost
                   p.currentSkin = "skin1";
               },
               "currentSkin is unknown"},
        Damage{"NoMap", [](PlayerData& p) { p.currentMap.reset(); },
               [](PlayerData& p) { p.currentMap = "map1"; }, "currentMap is empty (none ->"},
        Damage{"StarterMapMissing", [](PlayerData& p) { p.availableMaps->maps = {"map2"}; },
               [](PlayerData& p) {
                   // The missing map goes in front, and the order counts because the lists are
                   // compared element by element. The current map is already map1, so it needs no
                   // second repair.
                   p.availableMaps->maps = {"map1", "map2"};
               },
               "availableMaps lacks \"map1\""}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// What a cloud copy of "{}" reads as: every field at its zero.
TEST(RecordValidation, AnEmptyRecordBecomesAPlayableOne) {
    PlayerData record = samples::Blank();
    const auto repairs = ValidateRecord(record, samples::SmallContent());
    EXPECT_EQ(*record.availableSkins->skins, progress::StringList{"skin1"});
    EXPECT_EQ(record.currentSkin, "skin1");
    EXPECT_EQ(record.availableMaps->maps, progress::StringList{"map1"});
    EXPECT_EQ(record.currentMap, "map1");
    EXPECT_EQ(record.daysInRow, 1);
    std::string fields;
    for (const auto& r : repairs) fields += r.field + " ";
    // Repairs come in a fixed order, with each list ahead of the choice that depends on it. The
    // balances are absent here because zero is a valid value for them, unlike for daysInRow.
    EXPECT_EQ(fields, "availableSkins currentSkin daysInRow availableMaps currentMap ");
    EXPECT_TRUE(ValidateRecord(record, samples::SmallContent()).empty());
}

// Without the content, what needs it is left as it stands; the rest is still checked.
TEST(RecordValidation, WithoutContentOnlyTheContentFreeChecksRun) {
    PlayerData record = samples::Typical();
    record.currentGoal = 99999;
    record.availableSkins->skins->push_back("skin99");
    record.currentSkin = "skin99";
    record.energy = 500;
    record.diamonds = -1;
    // Default limits switch off the goal, skin and energy ceiling checks, so 99999, skin99 and 500
    // stay. A negative balance is wrong under any content, which leaves diamonds as the single
    // repair.
    const auto repairs = ValidateRecord(record, RecordLimits{});
    ASSERT_EQ(repairs.size(), 1u) << progress::DescribeRepairs(repairs);
    EXPECT_EQ(repairs[0].field, "diamonds");
    EXPECT_EQ(record.currentGoal, 99999);
    EXPECT_EQ(record.currentSkin, "skin99");
    EXPECT_EQ(record.energy, 500);
}

TEST(RecordValidation, ListsThatAreMissingAltogetherAreGivenBack) {
    PlayerData record = samples::Typical();
    record.questsProgress.reset();
    record.availableMaps.reset();
    // One level deeper than the two resets above: the holder stays and only the list inside it
    // goes.
    record.availableSkins->skins.reset();
    ValidateRecord(record, samples::SmallContent());
    // Fatal, since the next line dereferences the list.
    ASSERT_TRUE(record.questsProgress && record.availableMaps && record.availableSkins->skins);
    EXPECT_EQ(*record.availableSkins->skins, progress::StringList{"skin1"});
    EXPECT_EQ(record.currentSkin, "skin1");
    EXPECT_EQ(record.currentMap, "map1");
}

}  // namespace

/*
 * Checks the daily streak at three points: the start's check decides whether a reward is offered
 * and which day it is, collecting pays and saves, and the popup picks the line under its title.
 * The tests set the streak and the stamp of the last collection on the main object, set the clock
 * through now, and read the results back from the same object. The check may change the streak but
 * leaves the stamp alone; collecting moves the stamp to today, so the next check measures from
 * there.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>

#include "host/engine/Log.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "progress/DaysInRow.h"
#include "tests/support/LocalTime.h"
#include "tests/support/QuestFixture.h"

namespace {

constexpr std::int32_t kDay = 86400;

TEST(DayStampTest, IsTheLocalDateAtMidnightWhateverTheTime) {
    const std::int32_t late = progress::DayStamp(testsupport::LocalTime(2026, 3, 9, 23, 59));
    const std::int32_t early = progress::DayStamp(testsupport::LocalTime(2026, 3, 10, 0, 1));
    // A stamp counts whole calendar days of 86400, so it divides evenly in any time zone, which
    // the true instant of local midnight would not. That lets two stamps be compared by plain
    // subtraction.
    EXPECT_EQ(late % kDay, 0);
    EXPECT_EQ(early - late, kDay);
    EXPECT_EQ(progress::DayStamp(testsupport::LocalTime(2026, 3, 10, 13, 0)), early);
    EXPECT_EQ(progress::DayStamp(testsupport::LocalTime(1970, 1, 2, 12, 0)), kDay);
}

struct StreakCase {
    const char* what;
    int daysSinceCollected;  // from the last collection to today, in local dates
    int streak;
    bool offered;
    int streakAfter;
    // GoogleTest finds this by argument lookup and prints the case's words instead of its raw
    // bytes.
    friend void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.what; }
};

class StreakTest : public questtest::QuestFixture,
                   public testing::WithParamInterface<StreakCase> {};

TEST_P(StreakTest, TheStartOffersTheRewardOnTheNextDayAndStartsAgainAfterAGap) {
    const StreakCase c = GetParam();
    // One minute past midnight: a check that counted elapsed hours instead of dates would fail the
    // next-day case.
    now = testsupport::LocalTime(2026, 6, 15, 0, 1);
    main->daysInRow = c.streak;
    // A negative count puts the stamp in the future: -3 gives today plus three days, as after the
    // clock was set back.
    main->lastTimeDaysInRow = progress::DayStamp(now) - c.daysSinceCollected * kDay;
    const std::int32_t stamp = main->lastTimeDaysInRow;
    main->CheckDaysInRow();
    EXPECT_EQ(main->isDaysInRowOffered, c.offered) << c.what;
    EXPECT_EQ(main->daysInRow, c.streakAfter) << c.what;
    EXPECT_EQ(main->lastTimeDaysInRow, stamp) << "only collecting moves it";
}

// A gap still offers the reward but drops the streak to 1. A streak of 6 also wraps to 1 and is
// offered even on the same day, where a streak of 3 is not.
INSTANTIATE_TEST_SUITE_P(Cases, StreakTest,
                         testing::Values(StreakCase{"next day (23:59 then 00:01)", 1, 3, true, 3},
                                         StreakCase{"same day", 0, 3, false, 3},
                                         StreakCase{"two days later", 2, 4, true, 1},
                                         StreakCase{"a week later", 7, 5, true, 1},
                                         StreakCase{"the sixth day, same day", 0, 6, true, 1},
                                         StreakCase{"clock moved back", -3, 2, false, 2}));

using DaysStart = questtest::QuestFixture;

// Stamp 0 means never collected. It reads as a gap reaching back to 1970, so the reward is offered
// and the streak stays at 1.
TEST_F(DaysStart, TheFirstStartOffersTheFirstDay) {
    main->daysInRow = 1;
    main->lastTimeDaysInRow = 0;
    main->CheckDaysInRow();
    EXPECT_TRUE(main->isDaysInRowOffered);
    EXPECT_EQ(main->daysInRow, 1);
}

struct CollectCase {
    int daysSinceCollected;
    int streak;  // after the check at the start
    int streakAfter;
    friend void PrintTo(const CollectCase& c, std::ostream* os) {
        *os << c.daysSinceCollected << " days, streak " << c.streak;
    }
};

class CollectTest : public questtest::QuestFixture,
                    public testing::WithParamInterface<CollectCase> {};

TEST_P(CollectTest, CollectingPaysMovesTheStreakOnAndRemembersTheDay) {
    const CollectCase c = GetParam();
    now = testsupport::LocalTime(2026, 6, 15, 9, 30);
    main->stars = 10;
    main->daysInRow = c.streak;
    // Here a negative count means never collected and gives stamp 0, unlike the future stamp it
    // makes in StreakTest.
    main->lastTimeDaysInRow =
        c.daysSinceCollected < 0 ? 0 : progress::DayStamp(now) - c.daysSinceCollected * kDay;
    auto& days = main->object().AddComponent<progress::DaysInRow>();
    days.GetReward(50);
    EXPECT_EQ(main->stars, 60);
    EXPECT_EQ(main->daysInRow, c.streakAfter);
    EXPECT_EQ(main->lastTimeDaysInRow, progress::DayStamp(now));
    // Stops the test here when nothing was saved, since the next lines dereference the result.
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->daysInRow, c.streakAfter);
    EXPECT_EQ(Saved()->stars, 60);
}

// The streak grows by one unless the last collection is more than a day back: 3 becomes 4 after
// one day, but 1 stays 1 after five. Zero days also counts, so the wrapped streak goes from 1 to
// 2.
INSTANTIATE_TEST_SUITE_P(Cases, CollectTest,
                         testing::Values(CollectCase{1, 3, 4},    // next day
                                         CollectCase{-1, 1, 1},   // first start
                                         CollectCase{5, 1, 1},    // after a gap
                                         CollectCase{0, 1, 2},    // the sixth day, reset
                                         CollectCase{1, 5, 6}));  // reaches the sixth

}  // namespace

namespace {

struct PopupLineCase {
    const char* what;
    int daysSinceCollected;  // -1: never collected
    int streak;              // as the start's check left it
    const char* line;
    friend void PrintTo(const PopupLineCase& c, std::ostream* os) { *os << c.what; }
};

// The popup of a start: its line under the title says whether today's collection counts.
class PopupLineTest : public questtest::QuestFixture,
                      public testing::WithParamInterface<PopupLineCase> {
  protected:
    std::string Open() {
        engine::SceneObject& popup = e.CreateObject("DaysInRow");
        // Kept inactive while it is put together, so body is already set when the popup is
        // activated. The entry is read straight after that, with no frame run between.
        popup.SetActive(false);
        auto& days = popup.AddComponent<progress::DaysInRow>();
        engine::SceneObject& body = e.CreateObject("Body", &popup);
        body.AddComponent<uikit::Label>();
        days.body = &body.AddComponent<text::LocalizationBinding>();
        engine::LogCapture quiet;  // no locale tables here: the binding shows its key
        popup.SetActive(true);
        return days.body->entry();
    }
};

TEST_P(PopupLineTest, TheLineSaysWhenTodayOnlyStartsTheStreak) {
    const PopupLineCase c = GetParam();
    now = testsupport::LocalTime(2026, 6, 15, 18, 0);
    main->daysInRow = c.streak;
    main->lastTimeDaysInRow =
        c.daysSinceCollected < 0 ? 0 : progress::DayStamp(now) - c.daysSinceCollected * kDay;
    EXPECT_EQ(Open(), std::string(c.line));
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupLineTest,
                         testing::Values(PopupLineCase{"first start", -1, 1, "days_body_start"},
                                         PopupLineCase{"after a gap", 3, 1, "days_body_start"},
                                         PopupLineCase{"next day", 1, 1, "days_body"},
                                         PopupLineCase{"next day, fourth", 1, 4, "days_body"}));

// Why a new player sees day 1 on the first two days: the first collection starts the streak
// and the next day's is its first day. The popup of the first day says so.
TEST_F(DaysStart, TheFirstTwoDaysBothShowDayOneAndOnlyTheFirstSaysWhy) {
    now = testsupport::LocalTime(2026, 6, 15, 20, 0);
    main->daysInRow = 1;
    main->lastTimeDaysInRow = 0;
    auto& days = main->object().AddComponent<progress::DaysInRow>();
    for (const char* expected : {"days_body_start", "days_body"}) {
        main->CheckDaysInRow();
        EXPECT_TRUE(main->isDaysInRowOffered);
        EXPECT_EQ(main->daysInRow, 1) << "day 1 is shown";
        // Asked before GetReward, which overwrites the stamp. The streak is 1 in both passes, so
        // only the stamp against today tells them apart.
        EXPECT_EQ(progress::DaysInRow::StreakMovesOn(*main), std::string(expected) == "days_body");
        days.GetReward(50);
        // Cleared by hand so that the next pass proves the check offers the reward anew.
        main->isDaysInRowOffered = false;
        now += kDay;
    }
    // The first collection left the streak at 1, the second, a day later, moved it to 2.
    EXPECT_EQ(main->daysInRow, 2);
}

}  // namespace

/*
 * Checks the helpers of core::Utils: time texts, shuffling, the clock and addition that stops at
 * the integer bounds. Time texts and sums are tables in which each row runs as a test of its own.
 * The shuffle takes its random generator as an argument, so a seeded one makes the results
 * repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/Utils.h"

using core::Utils;

struct DurationCase {
    float seconds;
    const char* hm;     // SecondsToHM
    const char* clock;  // TimeToString
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DurationCase.
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class DurationFormats : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationFormats, FormatAsShown) {
    const DurationCase& c = GetParam();
    EXPECT_EQ(Utils::SecondsToHM(c.seconds), c.hm) << c.seconds;
    EXPECT_EQ(Utils::TimeToString(c.seconds), c.clock) << c.seconds;
}

// The clock text has no hours, so 3661 s reads 61:01. Below zero the two formats part: for -3661
// the first cuts each field towards zero (-1, -1, -1), while the clock rounds its minutes down
// (-61.02 becomes -62) and keeps -1 as the seconds.
INSTANTIATE_TEST_SUITE_P(Utils, DurationFormats,
                         ::testing::Values(DurationCase{0.f, "00:00:00", "0:00"},
                                           DurationCase{3661.f, "01:01:01", "61:01"},
                                           DurationCase{600.f, "00:10:00", "10:00"},
                                           DurationCase{125.f, "00:02:05", "2:05"},
                                           DurationCase{59.5f, "00:00:59", "0:59"},
                                           // hours are not wrapped at a day
                                           DurationCase{90000.f, "25:00:00", "1500:00"},
                                           // rounded to the millisecond before the fields are taken
                                           DurationCase{59.9996f, "00:01:00", "0:59"},
                                           // a negative duration keeps its sign in every field
                                           DurationCase{-3661.f, "-01:-01:-01", "-62:-01"},
                                           DurationCase{-30.f, "00:00:-30", "-1:-30"},
                                           DurationCase{-60.f, "00:-01:00", "-1:00"}));

TEST(UtilsShuffle, EmptyAndSingleListsStayAsTheyAre) {
    engine::Random r;
    std::vector<int> none;
    Utils::Shuffle(none, r);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{42};
    Utils::Shuffle(one, r);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(UtilsShuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    engine::Random r;
    // A fixed seed gives the same counts on each run, so the tolerance below cannot fail by
    // chance.
    r.Seed(5);
    std::map<std::array<int, 3>, int> seen;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i) {
        std::array<int, 3> list{0, 1, 2};
        Utils::Shuffle(list, r);
        ++seen[list];
    }
    // An element may stay in place, so the untouched order is among the six.
    ASSERT_EQ(seen.size(), 6u);
    // 6000 rounds over six orders make 1000 each; 850 to 1150 is accepted.
    for (const auto& [order, n] : seen) EXPECT_NEAR(n, kRounds / 6, 150);
}

TEST(UtilsShuffle, TheSameSeedGivesTheSameOrder) {
    std::vector<int> a(20), b(20);
    for (int i = 0; i < 20; ++i) a[size_t(i)] = b[size_t(i)] = i;
    engine::Random r1, r2;
    r1.Seed(99);
    r2.Seed(99);
    Utils::Shuffle(a, r1);
    Utils::Shuffle(b, r2);
    EXPECT_EQ(a, b);
    // Equal results could both be wrong; sorting a copy shows that no element was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[size_t(i)], i);
}

TEST(UtilsTime, CurrentTimeIsEpochSeconds) {
    auto now = static_cast<long long>(std::time(nullptr));
    // The clock is read twice and a second may turn over in between.
    EXPECT_NEAR(static_cast<long long>(Utils::CurrentTime()), now, 2);
}

struct SaturatedCase {
    std::int32_t a, b, sum;
};

class UtilsAddSaturated : public testing::TestWithParam<SaturatedCase> {};

TEST_P(UtilsAddSaturated, HoldsAtTheBounds) {
    EXPECT_EQ(core::Utils::AddSaturated(GetParam().a, GetParam().b), GetParam().sum);
}

constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

// Signed overflow is undefined in C++, so the bound must be applied without first adding in 32
// bits. kTop - 5 plus 5 lands exactly on the bound, and kTop plus kBottom is 2147483647 -
// 2147483648 = -1, which needs no clamping.
INSTANTIATE_TEST_SUITE_P(Utils, UtilsAddSaturated,
                         testing::Values(SaturatedCase{2, 3, 5}, SaturatedCase{kTop, 39, kTop},
                                         SaturatedCase{kTop - 5, 5, kTop},
                                         SaturatedCase{kBottom, -90000, kBottom},
                                         SaturatedCase{kBottom + 1, -1, kBottom},
                                         SaturatedCase{kTop, kBottom, -1},
                                         SaturatedCase{-5, 3, -2}));

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/StartSeed.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace {

// The first few draws of a start: what lays its first tiles and picks its quests.
std::vector<int> FirstDraws(engine::Engine& e) {
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(e.random().Range(0, 1 << 30));
    return draws;
}

// Hands out the listed numbers in turn, as the system's entropy would hand out fresh ones.
app::Entropy Listed(std::vector<std::uint64_t> numbers, int& asked) {
    return [numbers, &asked]() { return numbers[static_cast<std::size_t>(asked++)]; };
}

platform::Options Window(std::optional<std::uint64_t> seed = std::nullopt) {
    platform::Options o;
    o.seed = seed;
    return o;
}

platform::Options Headless(std::optional<std::uint64_t> seed = std::nullopt) {
    platform::Options o = Window(seed);
    o.headless = true;
    return o;
}

}  // namespace

// Two starts of the window without --seed lay different worlds: each draws its own seed.
TEST(StartSeed, EachWindowStartDrawsANewSeed) {
    int asked = 0;
    const app::Entropy entropy = Listed({11, 12}, asked);
    engine::Engine first;
    engine::Engine second;
    EXPECT_EQ(app::SeedStart(first, Window(), entropy), 11u);
    EXPECT_EQ(app::SeedStart(second, Window(), entropy), 12u);
    EXPECT_NE(FirstDraws(first), FirstDraws(second));
}

// The same, from the system's own entropy.
TEST(StartSeed, TheSystemsEntropyGivesEachStartItsOwnSeed) {
    engine::Engine first;
    engine::Engine second;
    const std::optional<std::uint64_t> a = app::SeedStart(first, Window(), engine::SystemEntropy);
    const std::optional<std::uint64_t> b = app::SeedStart(second, Window(), engine::SystemEntropy);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_NE(FirstDraws(first), FirstDraws(second));
}

// The drawn seed is in the log, so a window session can be replayed with --seed.
TEST(StartSeed, AWindowStartLogsTheSeedItDrew) {
    int asked = 0;
    engine::Engine e;
    engine::LogCapture log;
    app::SeedStart(e, Window(), Listed({4242}, asked));
    EXPECT_TRUE(log.Contains("--seed 4242")) << log.text();
}

struct FixedStart {
    const char* name;
    platform::Options options;
    std::uint64_t replays;  // the seed a plain engine takes to draw the same
};

void PrintTo(const FixedStart& c, std::ostream* out) {
    *out << c.name;
}

class FixedStartTest : public testing::TestWithParam<FixedStart> {};

// --seed replays exactly everywhere, and a headless run keeps the fixed default: neither asks
// the system for anything.
TEST_P(FixedStartTest, DrawsWhatItsSeedDraws) {
    int asked = 0;
    engine::Engine started;
    app::SeedStart(started, GetParam().options, Listed({99}, asked));
    engine::Engine reference;
    reference.random().Seed(GetParam().replays);
    EXPECT_EQ(FirstDraws(started), FirstDraws(reference));
    EXPECT_EQ(asked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    StartSeed, FixedStartTest,
    testing::Values(FixedStart{"WindowWithSeed", Window(5), 5},
                    FixedStart{"WindowWithSeedZero", Window(0), 0},
                    FixedStart{"HeadlessWithSeed", Headless(5), 5},
                    FixedStart{"Headless", Headless(), engine::Random::kDefaultSeed}),
    [](const testing::TestParamInfo<FixedStart>& info) { return info.param.name; });

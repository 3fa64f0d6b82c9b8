#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "content/Ads.h"
#include "core/Assists.h"
#include "host/platform/AdService.h"
#include "host/platform/HeadlessRunner.h"
#include "run/Monkey.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/LanguageSetting.h"

namespace {

struct MonkeyCase {
    uint64_t seed;
    // A fresh install (its first run is the tutorial's) or a player who has played before.
    bool firstStart;
    // Every assist on (slower game, calm screen, taps hop), as the settings file keeps them.
    bool assisted = false;
};
void PrintTo(const MonkeyCase& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.firstStart ? ", first start" : ", returning player")
        << (c.assisted ? ", every assist on" : "");
}

class MonkeySoak : public scenetest::SceneFixture,
                   public ::testing::WithParamInterface<MonkeyCase> {
  protected:
    void SetUp() override {
        previousAds_ = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        SceneFixture::SetUp();
        keepMenuOffers = true;
    }
    void TearDown() override {
        core::UseAssists({});
        SceneFixture::TearDown();
        platform::InstallAdService(std::move(previousAds_));
    }
    std::unique_ptr<platform::AdService> previousAds_;
};

// Five minutes of play a case, each frame checked (see run::Monkey for what must hold).
constexpr uint64_t kSoakFrames = 5 * 60 * 60;

}  // namespace

TEST_P(MonkeySoak, NothingLocksOrLeaksInputWhateverIsPressed) {
    const MonkeyCase& c = GetParam();
    if (c.assisted) {
        ASSERT_TRUE(ui::SaveAssists({true, true, 70, true, 150}));
    }
    if (!c.firstStart) {
        ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
    } else {
        Start();
    }
    e().random().Seed(c.seed);
    run::Monkey::Settings settings;
    settings.seed = c.seed;
    run::Monkey monkey(e(), settings);
    platform::HeadlessRunner::Settings rs;
    rs.frames = kSoakFrames;
    platform::HeadlessRunner runner(e(), rs);
    runner.Run(nullptr, [&](uint64_t) { return monkey.BeforeFrame(); });
    EXPECT_TRUE(monkey.faults().empty()) << monkey.faults().front() << "\n" << monkey.Totals();
    // It went through what it is there to shake: loads, pauses, ends of runs and the menu.
    EXPECT_GE(monkey.sceneLoads(), 2u) << monkey.Totals();
    EXPECT_GE(monkey.pauses(), 1u) << monkey.Totals();
    EXPECT_GE(monkey.runsEnded(), 1u) << monkey.Totals();
    EXPECT_GE(monkey.menuChecks(), 1u) << monkey.Totals();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySoak,
                         ::testing::Values(MonkeyCase{1, false}, MonkeyCase{2, false},
                                           MonkeyCase{3, false}, MonkeyCase{4, true},
                                           MonkeyCase{5, true}, MonkeyCase{6, false, true},
                                           MonkeyCase{8, true, true}));

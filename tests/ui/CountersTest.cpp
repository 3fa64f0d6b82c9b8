#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/uikit/Label.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "ui/BestScore.h"
#include "ui/CoinStat.h"
#include "ui/CoinsStat.h"
#include "ui/DiamondsStat.h"
#include "ui/ScoreStat.h"

namespace {

constexpr double kCounterFrame = 1.0 / 60.0;

template <class Counter>
void AttachCounter(uikit::Label& label) {
    label.object().AddComponent<Counter>().TMP = &label;
}
void AttachBestScore(uikit::Label& label) {
    label.object().AddComponent<ui::BestScore>().TMPbestScore = &label;
}

// Each counter and the one number it must show: a balance of the game state or a number of
// the run (the other pointer is null).
struct CounterCase {
    const char* name;
    void (*attach)(uikit::Label&);
    std::int32_t progress::MainManager::*balance;
    std::int32_t run::GameFlowManager::*ofRun;
};

void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << c.name;
}

const CounterCase kCounters[] = {
    {"CoinsStat", &AttachCounter<ui::CoinsStat>, &progress::MainManager::stars, nullptr},
    {"DiamondsStat", &AttachCounter<ui::DiamondsStat>, &progress::MainManager::diamonds, nullptr},
    {"BestScore", &AttachBestScore, &progress::MainManager::bestScore, nullptr},
    {"CoinStat", &AttachCounter<ui::CoinStat>, nullptr, &run::GameFlowManager::stars},
    {"ScoreStat", &AttachCounter<ui::ScoreStat>, nullptr, &run::GameFlowManager::score},
};

class Counters : public ::testing::TestWithParam<CounterCase> {
  protected:
    ~Counters() override { core::EventManager::RemoveAllListeners(); }

    engine::Engine e;
    progress::MainManager& state =
        e.CreateObject("MainManager").AddComponent<progress::MainManager>();
    run::GameFlowManager& flow =
        e.CreateObject("GameFlowManager").AddComponent<run::GameFlowManager>();
};

// Every source number differs, so a counter wired to the wrong one shows it; then only its own
// number moves, and the label follows.
TEST_P(Counters, ShowTheirOwnNumberAndFollowIt) {
    const CounterCase& c = GetParam();
    state.stars = 11;
    state.diamonds = 22;
    state.bestScore = 33;
    flow.stars = 44;
    flow.score = 55;
    auto& label = e.CreateObject(c.name).AddComponent<uikit::Label>("-");
    c.attach(label);
    std::int32_t& own = c.balance != nullptr ? state.*c.balance : flow.*c.ofRun;
    const std::string first = std::to_string(own);

    e.Frame(kCounterFrame);
    EXPECT_EQ(label.text, first);

    own = -7;
    e.Frame(kCounterFrame);
    EXPECT_EQ(label.text, "-7");
}

INSTANTIATE_TEST_SUITE_P(Ui, Counters, ::testing::ValuesIn(kCounters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

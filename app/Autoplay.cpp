#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/HeadlessRunner.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/AutoplayBot.h"

namespace app {
namespace {

// A soak plays far more runs than a player's energy allows; its profile has plenty.
constexpr int kAutoplayEnergy = 1000000;

}  // namespace

int RunAutoplay(const platform::Options& options) {
    engine::Engine e;
    const uint64_t seed = options.seed.value_or(1);
    e.random().Seed(seed);
    engine::SceneObject& state = e.CreateObject("MainManager");
    state.KeepAcrossScenes();
    state.AddComponent<progress::QuestManager>();
    auto& main = state.AddComponent<progress::MainManager>();
    main.energy = kAutoplayEnergy;
    content::RegisterGameScene(e);
    e.scenes().LoadNow("Game");

    run::AutoplayBot::Settings settings;
    settings.seed = seed;
    settings.phases = options.phases.value_or(1000);
    run::AutoplayBot bot(e, settings);
    size_t printed = 0;
    platform::HeadlessRunner::Settings rs;
    // A generous ceiling: a phase takes well under two seconds of play.
    rs.frames = settings.phases * 120 + 60 * 60;
    platform::HeadlessRunner runner(e, rs);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t frames = runner.Run(nullptr, [&](uint64_t) {
        const bool go = bot.BeforeFrame();
        for (; printed < bot.runs().size(); ++printed)
            std::printf("%s\n", run::AutoplayBot::Describe(bot.runs()[printed]).c_str());
        return go;
    });
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("total: %s\n", bot.Totals().c_str());
    std::printf("seed %llu, %llu frames (%.1f s of game time) in %.2f s, %.0f phases per second\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames),
                e.time().scaledTime(), wall, wall > 0 ? double(bot.phases()) / wall : 0.0);
    core::EventManager::RemoveAllListeners();
    if (bot.stuck()) return 1;
    if (bot.phases() < settings.phases) {
        std::printf("stopped before %llu phases\n",
                    static_cast<unsigned long long>(settings.phases));
        return 1;
    }
    return 0;
}

}  // namespace app

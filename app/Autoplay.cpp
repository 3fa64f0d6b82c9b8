#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/HeadlessRunner.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/AutoplayBot.h"
#include "run/DifficultyReport.h"
#include "run/RunRecorder.h"

namespace app {
namespace {

// A soak plays far more runs than a player's energy allows; its profile has plenty.
constexpr int kAutoplayEnergy = 1000000;

}  // namespace

uint64_t AutoplayFrameCeiling(uint64_t phases) {
    // A phase takes well under two seconds of play; a minute more for loading and the like.
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    if (phases >= (kMax - 3600) / 120) return kMax;
    return phases * 120 + 3600;
}

int RunAutoplay(const platform::Options& options, platform::CloudStore& startCloud) {
    // The game's ordinary log lines (each save writes some) would bury the run lines: the
    // console shows only errors (see main), the rest are counted here.
    const uint64_t logLinesBefore = engine::LogLinesWritten();
    // No cloud store unless a cloud folder was given: set-up then runs at once. Declared
    // first: the engine's teardown still uses it.
    platform::CloudStore noCloud;
    noCloud.SetAvailable(false);
    platform::CloudStore* cloud = options.cloudDir.empty() ? &noCloud : &startCloud;
    engine::Engine e;
    const uint64_t seed = options.seed.value_or(1);
    e.random().Seed(seed);
    // A fresh install in a scratch folder (or the save in --data-dir).
    progress::MainManager& main = progress::CreateGameStateObject(e, cloud);
    main.recordLimits = content::SavedRecordLimits();
    content::AddQuests(main.object());
    run::AddRunRecorder(main.object());
    // Set-up waits for the store's first synchronisation, a frame or two.
    for (int i = 0; i < 10 && !main.isGameLoaded; ++i) e.Frame(1.0 / 60.0);
    if (!main.isGameLoaded) {
        std::fprintf(stderr, "leafhop: the game state did not set up\n");
        return 1;
    }
    // Lent, not given: the save keeps the player's own energy.
    main.lentEnergy = kAutoplayEnergy;
    main.energy = core::Utils::AddSaturated(main.energy, kAutoplayEnergy);
    content::RegisterGameScene(e);
    e.scenes().LoadNow("Game");

    run::AutoplayBot::Settings settings;
    run::AutoplayBot::SettingsNamed(options.bot.empty() ? "perfect" : options.bot, seed, settings);
    settings.runs = options.runs.value_or(0);
    // Runs asked for and no phases: as many phases as they take.
    settings.phases = options.phases.value_or(settings.runs ? UINT64_MAX : 1000);
    run::AutoplayBot bot(e, settings);
    size_t printed = 0;
    platform::HeadlessRunner::Settings rs;
    rs.frames = AutoplayFrameCeiling(settings.phases);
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
    if (settings.runs) std::printf("%s", run::DifficultyReport::Table(bot).c_str());
    std::printf("total: %s\n", bot.Totals().c_str());
    std::printf("seed %llu, %llu frames (%.1f s of game time) in %.2f s, %.0f phases per second\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames),
                e.time().scaledTime(), wall, wall > 0 ? double(bot.phases()) / wall : 0.0);
    std::printf("%llu log lines; random draws %llu; fingerprint %016llx\n",
                static_cast<unsigned long long>(engine::LogLinesWritten() - logLinesBefore),
                static_cast<unsigned long long>(e.random().draws()),
                static_cast<unsigned long long>(platform::HeadlessRunner::Fingerprint(e)));
    core::EventManager::RemoveAllListeners();
    if (bot.stuck()) return 1;
    if (settings.runs && run::DifficultyReport::Of(bot.runs()).runs < settings.runs) {
        std::printf("stopped before %llu runs\n", static_cast<unsigned long long>(settings.runs));
        return 1;
    }
    if (settings.runs == 0 && bot.phases() < settings.phases) {
        std::printf("stopped before %llu phases\n",
                    static_cast<unsigned long long>(settings.phases));
        return 1;
    }
    return 0;
}

}  // namespace app

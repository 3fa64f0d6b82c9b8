#include "app/Autoplay.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/HeadlessRunner.h"
#include "host/storage/DataFolder.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/AutoplayBot.h"

namespace app {
namespace {

// A soak plays far more runs than a player's energy allows; its profile has plenty.
constexpr int kAutoplayEnergy = 1000000;

// The soak's own data folder, so that it never touches a player's save; removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-autoplay-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

int RunAutoplay(const platform::Options& options) {
    std::optional<ScratchFolder> scratch;
    if (options.dataDir.empty()) {
        scratch.emplace();
        storage::SetDataFolderOverride(scratch->path() / "data");
    }
    // The game's ordinary log lines (each save writes some) would bury the run lines: only
    // errors go through, the rest are counted.
    uint64_t logLines = 0;
    engine::LogSink previousSink =
        engine::SetLogSink([&logLines](std::string_view line, bool isError) {
            ++logLines;
            if (isError)
                std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    // No cloud store: set-up runs at once. Declared first: the engine's teardown still uses it.
    platform::CloudStore noCloud;
    noCloud.SetAvailable(false);
    engine::Engine e;
    const uint64_t seed = options.seed.value_or(1);
    e.random().Seed(seed);
    // A fresh install (or the save in --data-dir).
    progress::MainManager& main = progress::CreateGameStateObject(e, &noCloud);
    main.object().AddComponent<progress::QuestManager>();
    e.Frame(1.0 / 60.0);
    if (!main.isGameLoaded) {
        std::fprintf(stderr, "leafhop: the game state did not set up\n");
        return 1;
    }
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
    std::printf("%llu log lines\n", static_cast<unsigned long long>(logLines));
    core::EventManager::RemoveAllListeners();
    engine::SetLogSink(std::move(previousSink));
    if (scratch) storage::SetDataFolderOverride(std::nullopt);
    if (bot.stuck()) return 1;
    if (bot.phases() < settings.phases) {
        std::printf("stopped before %llu phases\n",
                    static_cast<unsigned long long>(settings.phases));
        return 1;
    }
    return 0;
}

}  // namespace app

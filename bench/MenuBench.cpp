// A frame of the real main menu, with its living scenery (the idling character, drifting leaves,
// swaying plants and trees, the glowing sun) and its interface, beside a played frame of the real
// game scene, both drawn into the headless renderer, in the same run. The menu must not cost
// more than a played frame: `menu_vs_played` is the ratio. Heap allocations per steady menu
// frame are counted too (expected: none). Times are the thread's processor time; the game state
// lives in a scratch folder removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/storage/DataFolder.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlayedFrames = 20000;

using bench::CpuSeconds;

// A scratch data folder for the game state, never the player's.
struct ScratchData {
    std::filesystem::path path;
    std::optional<std::filesystem::path> previous;
    ScratchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
        previous = storage::SetDataFolderOverride(path / "data");
        platform::CloudStore::Shared().SetFolder(std::nullopt);
        platform::SetNetworkReachableOverride(false);
    }
    ~ScratchData() {
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Menu {
    engine::Engine e;
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer{e, renderer};
    Menu() {
        core::EventManager::RemoveAllListeners();
        e.SetScreenSize(1080, 1920);
        content::RegisterGameScenes(e);
        e.scenes().LoadNow("MainMenu");
    }
    ~Menu() { core::EventManager::RemoveAllListeners(); }
};

struct Game : bench::PlayedGame {
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer{e, renderer};
    Game() : PlayedGame(11) { e.SetScreenSize(1080, 1920); }
};

// Seconds of a played, drawn frame of the game scene, the bot playing.
double PlayedFrameSeconds() {
    Game g;
    run::AutoplayBot::Settings settings;
    settings.seed = 11;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(g.e, settings);
    while (bot.phases() < 300) {
        bot.BeforeFrame();
        g.e.Frame(kFrame);
    }
    const double start = CpuSeconds();
    for (int i = 0; i < kPlayedFrames; ++i) {
        bot.BeforeFrame();
        g.e.Frame(kFrame);
    }
    return (CpuSeconds() - start) / kPlayedFrames;
}

void MenuBesideAPlayedFrame(benchmark::State& state) {
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    ScratchData scratch;
    double menuFrame = 0;
    std::uint64_t frames = 0, allocations = 0, allocatingFrames = 0;
    {
        Menu menu;
        // Past the opening: the leaves have uncovered the menu, sprites are rasterized.
        for (int i = 0; i < 600; ++i) menu.e.Frame(kFrame);
        const std::uint64_t before = bench::ThreadAllocations();
        const double start = CpuSeconds();
        for (auto _ : state) {
            const std::uint64_t mark = bench::ThreadAllocations();
            menu.e.Frame(kFrame);
            if (bench::ThreadAllocations() != mark) ++allocatingFrames;
            ++frames;
        }
        menuFrame = (CpuSeconds() - start) / static_cast<double>(frames ? frames : 1);
        allocations = bench::ThreadAllocations() - before;
    }
    const double playedFrame = PlayedFrameSeconds();
    state.counters["menu_frame_us"] = menuFrame * 1e6;
    state.counters["played_frame_us"] = playedFrame * 1e6;
    state.counters["menu_vs_played"] = menuFrame / playedFrame;
    state.counters["menu_allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
    // The cloud folder is looked at once a second of play, which allocates: the frames that
    // allocate are counted, so what the menu itself allocates shows beside it.
    state.counters["menu_frames_allocating"] = static_cast<double>(allocatingFrames);
    std::printf(
        "menu frame %.1f us, played frame %.1f us, ratio %.2f; %.3f allocations a menu "
        "frame, all in %llu of %llu frames (%.0f seconds of menu)\n",
        menuFrame * 1e6, playedFrame * 1e6, menuFrame / playedFrame,
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1),
        static_cast<unsigned long long>(allocatingFrames), static_cast<unsigned long long>(frames),
        static_cast<double>(frames) * kFrame);
}

}  // namespace

BENCHMARK(MenuBesideAPlayedFrame)->Iterations(20000);
BENCHMARK_MAIN();

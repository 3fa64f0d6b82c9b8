// A frame of the real main menu, with its living scenery (the idling character, drifting leaves,
// swaying plants and trees, the glowing sun) and its interface, beside a played frame of the real
// game scene, both drawn into the headless renderer, in the same run. The menu must not cost
// more than a played frame: `menu_vs_played` is the ratio. Heap allocations per steady menu
// frame are counted too (expected: none). Times are the thread's processor time; the game state
// lives in a scratch folder removed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "bench/support/ScratchData.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlayedFrames = 20000;

using bench::CpuSeconds;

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
    bench::ScratchData scratch;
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

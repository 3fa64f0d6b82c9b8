// Heap allocations per frame of the real game in the real window, as main() starts it: a
// returning player goes from the main menu into runs the autoplay bot plays to their deaths,
// past the end-of-run screen and home to the menu, again and again on one seed. The first
// round warms up (pictures rasterized, labels made, pools at their working size); the rounds
// after it are counted frame by frame on the main thread, each allocation traced to where it
// was made: the game's (our code, engine layer included) and the drivers' (SDL, the GL driver,
// fontconfig, FreeType, reached from our draw calls), apart; what the platform's worker
// threads allocate is counted beside. Goal: 0 game allocations a frame in steady play and in
// the idle menu, at most 1 a frame over the whole session.
//
// Run it under Xvfb: xvfb-run -a build/release/bench/WindowAllocBench [rounds] [--software]
// (without a display it draws into SDL's offscreen video driver).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/CountingMalloc.h"
#include "bench/support/RunEvents.h"
#include "bench/support/WindowedGame.h"
#include "content/GameScenes.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/sdl/SvgRasterCache.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/DaysInRow.h"
#include "progress/MainManager.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames the menu is left alone before Play (its opening is over after about two seconds).
constexpr int kMenuOpening = 120;
constexpr int kMenuIdle = 360;
// Runs a visit of the game scene: the first ends with the restart button, the last with home.
constexpr int kRunsPerVisit = 2;

enum Stretch { kThisFrame, kWarmUp, kPlay, kMenu, kBetween, kStretches };
const char* const kStretchNames[kStretches] = {"", "warm-up", "steady play", "idle menu",
                                               "between (loads, deaths, end screen, popups)"};

// A save of an earlier start, past the tutorial, with today's offers taken: the menu opens
// with nothing over it.
void EarlierStart() {
    engine::Engine earlier;
    content::RegisterGameScenes(earlier);
    earlier.scenes().LoadNow("Loading");
    for (int i = 0; i < 30; ++i) earlier.Frame(kFrame);
    auto* state = earlier.Find<progress::MainManager>();
    if (!state) return;
    state->tutorialCompleted = true;
    state->bestScore = 40;
    state->isFreeCoinsGiven = true;
    state->lastTimeDaysInRow = progress::DayStamp(state->Now());
    state->SaveData();
}

// The player's hand on the menu and the end-of-run screen; the bot plays the runs.
class Hand {
  public:
    explicit Hand(engine::Engine& e) : e_(e), bot_(e, Settings()) {}

    // This frame's input.
    void BeforeFrame() {
        if (release_) {
            release_();
            release_ = nullptr;
        }
        const std::string& scene = e_.scenes().activeName();
        if (e_.scenes().loading()) return;
        if (scene == "MainMenu") {
            if (gameVisit_) ++visitsHome_;
            gameVisit_ = false;
            if (++menuFrames_ < kMenuIdle || menuFrames_ % 30 != 0) return;
            // Play; a popup over the menu is closed first, a story told one line a press.
            auto* widgets = e_.Find<ui::WidgetManager>();
            const bool free =
                widgets && widgets->PlayButton && widgets->PlayButton->activeInHierarchy();
            Press(free ? engine::Key::Enter : engine::Key::Escape);
            return;
        }
        menuFrames_ = 0;
        if (scene != "Game") return;
        auto* flow = e_.Find<run::GameFlowManager>();
        if (!flow) return;
        if (!gameVisit_) {
            gameVisit_ = true;
            runs_ = 0;
        }
        if (flow != lastFlow_) {
            lastFlow_ = flow;
            ++runs_;
            endedFrames_ = 0;
        }
        if (flow->isEnded() && runs_ >= kRunsPerVisit) {
            // Home, a moment after the screen came up; if something came up over it (a rating
            // offer), Escape closes that and the button is tapped again.
            ++endedFrames_;
            if (endedFrames_ == 20 || (endedFrames_ > 20 && endedFrames_ % 60 == 20)) TapHome();
            if (endedFrames_ > 20 && endedFrames_ % 60 == 50) Press(engine::Key::Escape);
            if (endedFrames_ >= 20) return;
        }
        bot_.BeforeFrame();
    }

    int menuFrames() const { return menuFrames_; }
    uint64_t visitsHome() const { return visitsHome_; }

  private:
    static run::AutoplayBot::Settings Settings() {
        run::AutoplayBot::Settings s;
        s.seed = 11;
        s.phases = UINT64_MAX;
        s.mistakePercent = 12;  // runs of a few dozen hops, so a round is a minute or two
        return s;
    }
    void Press(engine::Key key) {
        e_.input().KeyPressed(key);
        release_ = [this, key] { e_.input().KeyReleased(key); };
    }
    void TapHome() {
        auto* widgets = e_.Find<ui::WidgetManager>();
        engine::SceneObject* panel = widgets ? widgets->EndGame.Get() : nullptr;
        engine::SceneObject* card = panel ? panel->FindChild("Card") : nullptr;
        engine::SceneObject* home = card ? card->FindChild("Home") : nullptr;
        const auto* rect = home ? home->GetComponent<uikit::RectTransform>() : nullptr;
        if (!rect) return;
        const engine::Vec2 at = rect->screenRect().centre();
        e_.input().PointerDown(at);
        release_ = [this, at] { e_.input().PointerUp(at); };
    }

    engine::Engine& e_;
    run::AutoplayBot bot_;
    std::function<void()> release_;
    run::GameFlowManager* lastFlow_ = nullptr;
    int menuFrames_ = 0;
    int runs_ = 0;
    int endedFrames_ = 0;
    bool gameVisit_ = false;
    uint64_t visitsHome_ = 0;
};

struct Tally {
    uint64_t frames = 0, main = 0, workers = 0, rasterized = 0, evicted = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 2;
    bool software = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0)
            software = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::LogSettings quiet;
    quiet.console = engine::LogLevel::Error;
    std::string error;
    engine::ConfigureLog(quiet, error);

    bench::WindowedGame g;
    EarlierStart();
    platform::WindowSettings settings;
    settings.softwareRenderer = software;
    settings.vsync = false;
    if (!g.OpenWindow(settings)) return 1;
    g.OpenSound();
    g.LoadScenes();
    engine::Engine& e = *g.engine;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(g.window->Handle()), &info);

    Hand hand(e);
    Tally tallies[kStretches];
    bench::AllocationSites& sites = bench::AllocationSites::Shared();
    auto inPlay = [&e]() -> run::GameFlowManager* {
        auto* flow = e.Find<run::GameFlowManager>();
        auto* p = e.Find<player::Player>();
        if (!flow || !p || flow->isEnded() || flow->isOfferOpen()) return nullptr;
        return p->canHandleInput && !p->isDead ? flow : nullptr;
    };
    // A round ends each time the player is back in the menu from the game; the first warms up.
    bool counting = false;
    uint64_t homes = 0;
    for (uint64_t frame = 0; frame < 400000; ++frame) {
        const bool inMenu = e.scenes().activeName() == "MainMenu" && !e.scenes().loading();
        if (hand.visitsHome() != homes) {
            homes = hand.visitsHome();
            std::fprintf(stderr, "round %llu played: frame %llu\n",
                         static_cast<unsigned long long>(homes),
                         static_cast<unsigned long long>(frame));
        }
        if (hand.visitsHome() >= 1 && inMenu) counting = true;
        if (hand.visitsHome() > static_cast<uint64_t>(rounds) && inMenu &&
            hand.menuFrames() >= kMenuIdle - 1)
            break;
        hand.BeforeFrame();
        run::GameFlowManager* before = inPlay();
        const bool menuBefore = e.scenes().activeName() == "MainMenu" && !e.scenes().loading() &&
                                hand.menuFrames() > kMenuOpening &&
                                hand.menuFrames() < kMenuIdle - 1;
        const uint64_t eventsBefore = bench::RunEvents(e);
        const bool pausedBefore = e.time().scale() == 0.f;
        const uint64_t all = bench::Allocations(), mine = bench::ThreadAllocations();
        const render::SvgRasterCache& rasters = g.window->Renderer().Rasters();
        const uint64_t rasterized = rasters.Rasterized(), evicted = rasters.Evicted();
        if (counting) sites.Start(kThisFrame);
        g.window->PumpEvents(e);
        e.Frame(kFrame);
        sites.Stop();
        const uint64_t madeHere = bench::ThreadAllocations() - mine;
        const uint64_t madeThere = bench::Allocations() - all - madeHere;
        Stretch stretch = kBetween;
        if (!counting)
            stretch = kWarmUp;
        else if (before && inPlay() == before && bench::RunEvents(e) == eventsBefore &&
                 !pausedBefore && e.time().scale() != 0.f)
            stretch = kPlay;
        else if (menuBefore && e.scenes().activeName() == "MainMenu" && !e.scenes().loading())
            stretch = kMenu;
        Tally& t = tallies[stretch];
        ++t.frames;
        t.main += madeHere;
        t.workers += madeThere;
        t.rasterized += rasters.Rasterized() - rasterized;
        t.evicted += rasters.Evicted() - evicted;
        if (madeHere) sites.Relabel(kThisFrame, stretch);
    }

    std::printf(
        "WindowAllocBench: %s renderer, %d x %d, seed 11, %d counted rounds (menu, %d runs, "
        "home) after one to warm up\n",
        info.name ? info.name : "?", e.screenWidth(), e.screenHeight(), rounds, kRunsPerVisit);
    for (int s = kPlay; s < kStretches; ++s) {
        const Tally& t = tallies[s];
        const double frames = t.frames ? static_cast<double>(t.frames) : 1.0;
        std::printf(
            "  %-44s %6llu frames | game %8.4f a frame (goal 0) | drivers %8.2f a frame | "
            "worker threads %8.2f a frame | pictures rasterized %llu, evicted %llu\n",
            kStretchNames[s], static_cast<unsigned long long>(t.frames),
            static_cast<double>(sites.Game(s)) / frames,
            static_cast<double>(sites.Driver(s)) / frames, static_cast<double>(t.workers) / frames,
            static_cast<unsigned long long>(t.rasterized),
            static_cast<unsigned long long>(t.evicted));
    }
    // The whole session: every counted frame, whatever it showed.
    {
        uint64_t frames = 0, game = 0, drivers = 0, workers = 0;
        for (int s = kPlay; s < kStretches; ++s) {
            frames += tallies[s].frames;
            game += sites.Game(s);
            drivers += sites.Driver(s);
            workers += tallies[s].workers;
        }
        const double n = frames ? static_cast<double>(frames) : 1.0;
        std::printf(
            "  %-44s %6llu frames | game %8.4f a frame (goal 1) | drivers %8.2f a frame | "
            "worker threads %8.2f a frame\n",
            "whole session", static_cast<unsigned long long>(frames), static_cast<double>(game) / n,
            static_cast<double>(drivers) / n, static_cast<double>(workers) / n);
    }
    // LEAFHOP_ALLOC_SITES=1: where they come from (=N: the N busiest sites between runs).
    if (const char* asked = std::getenv("LEAFHOP_ALLOC_SITES")) {
        const int between = std::max(40, std::atoi(asked));
        using Which = bench::AllocationSites::Which;
        sites.Print(stdout, kPlay, 80, "steady play, the game", Which::Game);
        sites.Print(stdout, kMenu, 16, "idle menu, the game", Which::Game);
        sites.Print(stdout, kPlay, 12, "steady play, the drivers", Which::Drivers);
        sites.Print(stdout, kMenu, 6, "idle menu, the drivers", Which::Drivers);
        sites.Print(stdout, kBetween, between, "between, the game", Which::Game);
    }
    return 0;
}

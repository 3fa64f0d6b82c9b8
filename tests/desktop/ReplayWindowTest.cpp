#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "content/Ads.h"
#include "content/ReplayControls.h"
#include "content/ReplayPlayback.h"
#include "content/ScenePanels.h"
#include "core/Assists.h"
#include "host/platform/AdService.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"
#include "run/Replay.h"
#include "run/RunRecorder.h"
#include "services/HouseAdScreen.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/LanguageSetting.h"
#include "ui/WidgetManager.h"

namespace {

// How a run in the window went: the player's speed, a resize halfway, a resurrection by ad.
struct WindowRunCase {
    const char* name;
    int speedPercent = 100;
    bool resize = false;
    bool adResurrection = false;
};

// Runs played in the real window, driven only by the window's own events and its own loop
// (Step), on a virtual clock whose frames come a little early or late as a display's do and
// now and then much too late; then played again as the player's machine plays a kept run.
class ReplayWindowTest : public desktoptest::GameOnScreen {
  protected:
    void SetUp() override {
        // The program's window: its house ads, noted by what it records.
        content::InstallAds(content::AdsMode::House);
        run::Identity().version = "test";
        GameOnScreen::SetUp();
        content::InstalledReplayViewer() = [](const run::Replay&) {};
    }
    void TearDown() override {
        content::InstalledReplayViewer() = {};
        GameOnScreen::TearDown();
        core::UseAssists({});
        content::InstallAds(content::AdsMode::Off);
        run::Identity() = {};
    }

    // The frames come from the window's loop; the limiter's sleep lands up to 1.5 ms late, and
    // one frame in 300 is 40 ms late.
    void UseShakyClock() {
        window->UseClock({[this] { return now_; },
                          [this](std::uint64_t until) {
                              std::uniform_int_distribution<std::uint64_t> late(0, 1'500'000);
                              now_ = std::max(now_, until) + late(shake_);
                              if (++sleeps_ % 300 == 0) now_ += 40'000'000;
                          }});
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->Step(*engine));
    }
    void Push(SDL_Event ev) { SDL_PushEvent(&ev); }
    // A point of the play area (pixels, y up) as the window's (points, y down).
    static SDL_Point WindowPoint(platform::DesktopWindow& w, const engine::SceneObject& o) {
        const engine::Vec2 at = o.GetComponent<uikit::RectTransform>()->screenRect().centre();
        const render::PixelRect a = w.Renderer().AreaInOutput();
        return {a.x + static_cast<int>(at.x), a.y + a.h - static_cast<int>(at.y)};
    }
    void PushClick(SDL_Point p, Uint32 type) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = SDL_GetWindowID(window->Handle());
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = p.x;
        ev.button.y = p.y;
        Push(ev);
    }
    // A click on an element of the game, through the window's loop.
    void Click(const engine::SceneObject& o) {
        const SDL_Point p = WindowPoint(*window, o);
        PushClick(p, SDL_MOUSEBUTTONDOWN);
        Step();
        PushClick(p, SDL_MOUSEBUTTONUP);
        Step();
    }
    void PushKey(Uint32 type, SDL_Scancode code) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.windowID = SDL_GetWindowID(window->Handle());
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = code;
        ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(ev);
    }
    player::Player* Hero() { return engine->Find<player::Player>(); }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    engine::SceneObject& Revive(const char* name) {
        return *Widgets().RessurectPlayer->FindChild("Card")->FindChild(name);
    }

    // A player past the tutorial plays one run in the window to its end; its replay.
    std::optional<run::Replay> PlayARun(const WindowRunCase& c) {
        FinishedTheTutorialEarlier(10);
        if (HasFatalFailure()) return std::nullopt;
        EXPECT_TRUE(ui::SaveAssists({.speedPercent = c.speedPercent}));
        EXPECT_TRUE(engine->scenes().LoadNow(first));
        EXPECT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(30);
        UseShakyClock();
        EXPECT_TRUE(engine->scenes().LoadNow("Game"));
        auto* recorder = engine->Find<run::RunRecorder>();
        if (!recorder || !recorder->recording()) {
            ADD_FAILURE() << "the run is not recorded";
            return std::nullopt;
        }
        // A new player's hops, given to the engine's input as the window gives a key or a
        // swipe; the offer, the ad and the window itself are clicked and sized through SDL.
        run::AutoplayBot::Settings human = run::AutoplayBot::Human(3);
        human.runs = 1;
        run::AutoplayBot bot(*engine, human);
        int offers = 0;
        bool resized = false;
        for (int frame = 0; frame < 40000 && recorder->runsEnded() == 0; ++frame) {
            auto* flow = engine->Find<run::GameFlowManager>();
            if (c.resize && !resized && frame == 600) {
                SDL_SetWindowSize(window->Handle(), 360, 640);
                resized = true;
            }
            if (flow && flow->isOfferOpen() && Widgets().RessurectPlayer->activeInHierarchy()) {
                Step(40);
                const bool firstOffer = offers++ == 0;
                if (c.adResurrection && firstOffer) {
                    Click(Revive("BuyForAdButton"));
                    auto* ad = engine->Find<services::HouseAdScreen>();
                    for (int i = 0; i < 600 && !(ad->closeButton->activeInHierarchy()); ++i) Step();
                    EXPECT_TRUE(ad->isShowing()) << "the ad after a click on its button";
                    Step(20);
                    Click(*ad->closeButton);
                } else {
                    Click(Revive("NoThanks"));
                }
                Step(20);
                continue;
            }
            bot.BeforeFrame();
            Step();
            if (HasFatalFailure()) return std::nullopt;
        }
        if (!recorder->hasLastRun()) {
            ADD_FAILURE() << "the run did not end";
            return std::nullopt;
        }
        if (c.adResurrection) {
            EXPECT_EQ(engine->Find<run::GameFlowManager>()->ressurectsCount, 1);
        }
        if (c.resize) {
            EXPECT_EQ(engine->screenHeight(), 640);
        }
        return recorder->lastRun();
    }

    std::uint64_t now_ = 1'000'000'000;
    std::uint64_t sleeps_ = 0;
    std::mt19937_64 shake_{5};
};

class WindowRunReplays : public ReplayWindowTest,
                         public testing::WithParamInterface<WindowRunCase> {};

// A run played in the window, played again from its file on the watcher's machine (no ads,
// the normal speed), ends on the same frame with the same score and the same scene; its file
// holds a frame time only where a frame was late, so five minutes of it stay within 8 KB.
TEST_P(WindowRunReplays, HeadlessWithTheSameFingerprint) {
    const WindowRunCase& c = GetParam();
    const std::optional<run::Replay> played = PlayARun(c);
    ASSERT_TRUE(played);
    const std::vector<uint8_t> bytes = run::ReplayFile::Encode(*played);
    const run::ReplayRead read =
        run::ReplayFile::Decode(bytes, "test", run::Identity().contentStamp);
    ASSERT_EQ(read.status, run::ReplayStatus::Ok) << read.error;
    EXPECT_EQ(read.replay.speedPercent, c.speedPercent);
    EXPECT_EQ(read.replay.ads, run::AdsKind::House);
    const double fiveMinutes = 5 * 60 * 60;
    const double projected = static_cast<double>(bytes.size() - played->events.size()) +
                             static_cast<double>(played->events.size()) * fiveMinutes /
                                 static_cast<double>(played->frames);
    EXPECT_LE(projected, 8192.0) << bytes.size() << " bytes for " << played->frames << " frames";
    RecordProperty("projected_bytes_for_five_minutes", static_cast<int>(projected));

    drawer.reset();
    engine.reset();
    // As `leafhop --replay` plays it: no window (the labels measured by the estimate, not the
    // window's font), no ads of its own, the watcher's settings.
    window.reset();
    platform::InstallAdService(nullptr);
    core::UseAssists({});
    const content::PlaybackResult p = content::PlayReplay(read.replay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.score, played->score);
    EXPECT_EQ(p.frames, played->frames);
    EXPECT_EQ(p.fingerprint, played->fingerprint);
    EXPECT_EQ(core::CurrentAssists(), core::Assists{}) << "the watcher's settings come back";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowRunReplays,
                         testing::Values(WindowRunCase{"Plain"},
                                         WindowRunCase{"Resized", 100, true},
                                         WindowRunCase{"ResurrectedByAnAd", 100, false, true},
                                         WindowRunCase{"AtSeventyPercent", 70}),
                         [](const testing::TestParamInfo<WindowRunCase>& info) {
                             return std::string(info.param.name);
                         });

// Watching a kept run with the buttons along its foot, clicked through the window: pause
// stops it and says so, 2x plays two frames a frame, the end plays the rest as the run went,
// and leave asks to go. The screens on the way are kept for a person to look at.
TEST_F(ReplayWindowTest, TheControlsAreClickedThroughTheWindow) {
    const std::optional<run::Replay> played = PlayARun({"Slow", 70});
    ASSERT_TRUE(played);
    Step(90);
    ASSERT_TRUE(Widgets().EndGame->activeInHierarchy());
    engine::SceneObject* watch = Widgets().EndGame->FindChild("Card")->FindChild("Watch");
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->activeInHierarchy());
    Screenshot("replay_watch_on_the_end_screen");
    ASSERT_TRUE(engine->scenes().LoadNow("MainMenu"));
    Step(90);
    engine::SceneObject* best = engine->FindObject("BestRun");
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->activeInHierarchy()) << "a kept best run";
    Screenshot("replay_best_run_in_the_menu");

    drawer.reset();
    engine.reset();
    core::UseAssists({});
    content::ReplayPlayer player(*played);
    ASSERT_TRUE(player.error().empty()) << player.error();
    content::ReplayControls controls(player);
    window->SyncScreenSize(controls.engine());
    render::SceneDrawer shown(player.engine(), window->Renderer());
    shown.AddOverlay(
        [&](render::DrawList& list, const render::FrameView&) { controls.AppendTo(list); });
    auto watchFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(controls.engine());
            controls.Frame(kFrame);
            if (!player.Tick()) shown.Draw();
        }
    };
    auto& panels = *controls.engine().Find<content::panels::ScenePanels>();
    auto button = [&](const char* name) -> engine::SceneObject& {
        return *panels.Find("Replay", std::string("Controls/Buttons/") + name);
    };
    auto clickOn = [&](const char* name) {
        const SDL_Point p = WindowPoint(*window, button(name));
        PushClick(p, SDL_MOUSEBUTTONDOWN);
        watchFrames(1);
        PushClick(p, SDL_MOUSEBUTTONUP);
        watchFrames(1);
    };
    auto text = [&](const char* path) {
        return panels.Find("Replay", path)->GetComponent<uikit::Label>()->text;
    };
    watchFrames(120);
    // The run's own speed, not the watcher's.
    EXPECT_EQ(player.engine().Find<run::GameFlowManager>()->speedPercent, 70);
    EXPECT_EQ(text("Controls/Badge/Caption"), "Replay");
    EXPECT_TRUE(panels.Find("Replay", "Controls/Speed")->activeSelf());
    EXPECT_EQ(text("Controls/Speed/Caption"), "Played at 70 % speed");
    EXPECT_FALSE(panels.Find("Replay", "Controls/State")->activeSelf());
    Screenshot("replay_playing");

    clickOn("Pause");
    ASSERT_TRUE(player.paused());
    const uint64_t at = player.frame();
    watchFrames(30);
    EXPECT_EQ(player.frame(), at);
    EXPECT_EQ(text("Controls/Buttons/Pause/Caption"), "Play");
    EXPECT_EQ(text("Controls/State/Caption"), "Paused");
    Screenshot("replay_paused");

    clickOn("Pause");
    EXPECT_FALSE(player.paused());
    clickOn("Fast");
    ASSERT_TRUE(player.doubleSpeed());
    const uint64_t fastFrom = player.frame();
    watchFrames(10);
    EXPECT_EQ(player.frame(), fastFrom + 20);
    EXPECT_EQ(text("Controls/State/Caption"), "Playing at 2×");
    Screenshot("replay_fast");

    clickOn("Skip");
    ASSERT_TRUE(player.done());
    watchFrames(90);
    // The run's last screen as the player saw it, and only the way out over it.
    EXPECT_FALSE(panels.Find("Replay", "Controls")->activeSelf());
    EXPECT_TRUE(panels.Find("Replay", "EndBar")->activeSelf());
    EXPECT_EQ(text("EndBar/Ended"), "The end");
    const content::PlaybackResult p = player.Result();
    EXPECT_EQ(p.score, played->score);
    EXPECT_EQ(p.fingerprint, played->fingerprint);
    Screenshot("replay_the_end");
    EXPECT_FALSE(controls.leaveAsked());
    const SDL_Point leave = WindowPoint(*window, *panels.Find("Replay", "EndBar/Leave"));
    PushClick(leave, SDL_MOUSEBUTTONDOWN);
    watchFrames(1);
    PushClick(leave, SDL_MOUSEBUTTONUP);
    watchFrames(1);
    EXPECT_TRUE(controls.leaveAsked());
}

}  // namespace

namespace {

// Watched in the window, with the watcher clicking the controls and the run itself, a run goes
// frame by frame as it goes unseen: nothing the window draws or the watcher does reaches it.
TEST_F(ReplayWindowTest, TheWindowPlaybackMatchesTheUnseenOneFrameByFrame) {
    const std::optional<run::Replay> played = PlayARun({"Plain"});
    ASSERT_TRUE(played);
    drawer.reset();
    engine.reset();
    std::vector<uint64_t> seen;
    {
        content::ReplayPlayer player(*played);
        ASSERT_TRUE(player.error().empty()) << player.error();
        content::ReplayControls controls(player);
        window->SyncScreenSize(controls.engine());
        render::SceneDrawer shown(player.engine(), window->Renderer());
        shown.AddOverlay(
            [&](render::DrawList& list, const render::FrameView&) { controls.AppendTo(list); });
        auto& panels = *controls.engine().Find<content::panels::ScenePanels>();
        const SDL_Point pause =
            WindowPoint(*window, *panels.Find("Replay", "Controls/Buttons/Pause"));
        // The middle of the run's own screen, where its hero stands.
        const render::PixelRect a = window->Renderer().AreaInOutput();
        const SDL_Point middle{a.x + a.w / 2, a.y + a.h / 2};
        for (int tick = 0; !player.done() && tick < 40000; ++tick) {
            if (tick % 200 == 50) PushClick(pause, SDL_MOUSEBUTTONDOWN);
            if (tick % 200 == 51) PushClick(pause, SDL_MOUSEBUTTONUP);
            if (tick % 200 == 90) PushClick(pause, SDL_MOUSEBUTTONDOWN);
            if (tick % 200 == 91) PushClick(pause, SDL_MOUSEBUTTONUP);
            if (tick % 200 == 150) PushClick(middle, SDL_MOUSEBUTTONDOWN);
            if (tick % 200 == 155) PushClick({middle.x + 150, middle.y}, SDL_MOUSEBUTTONUP);
            window->PumpEvents(controls.engine());
            controls.Frame(kFrame);
            const uint64_t before = player.frame();
            if (!player.Tick()) shown.Draw();
            if (player.frame() != before)
                seen.push_back(run::RunRecorder::SceneFingerprint(player.engine()));
        }
        ASSERT_TRUE(player.done());
        EXPECT_EQ(player.Result().fingerprint, played->fingerprint);
    }
    window.reset();
    content::ReplayPlayer unseen(*played);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_TRUE(unseen.Tick());
        ASSERT_EQ(run::RunRecorder::SceneFingerprint(unseen.engine()), seen[i])
            << "frame " << i + 1;
    }
    EXPECT_TRUE(unseen.done());
}

}  // namespace

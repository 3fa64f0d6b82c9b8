#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/GameScenes.h"
#include "content/ScenePanels.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SpriteLibrary.h"
#include "host/storage/DataFolder.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/SaveSystem.h"
#include "run/GameFlowManager.h"
#include "shop/CollectedManager.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/Lessons.h"
#include "ui/WidgetManager.h"

namespace scenetest {

// One install of the game on a fresh device: its own data folder (with the cloud folder in
// it), headless sound, the real scenes registered, and a virtual clock of 60 frames a second.
// `Start()` opens the first scene as the game binary does.
class SceneFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        previousData_ = storage::SetDataFolderOverride(folder_ / "data");
        platform::SetNetworkReachableOverride(true);
        auto system = std::make_unique<audio::AudioSystem>(audio_);
        system->Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
        audio::InstallSystem(std::move(system));
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        NewEngine();
    }
    void TearDown() override {
        engine_.reset();
        audio::InstallSystem(nullptr);
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previousData_);
    }

    // A new start of the game on the same device (the save stays).
    void NewEngine() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->SetScreenSize(1080, 1920);
        firstScene_ = content::RegisterGameScenes(*engine_);
    }
    void Start() { ASSERT_TRUE(engine_->scenes().LoadNow(firstScene_)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Runs frames until `done` holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool RunUntilScene(std::string_view name, int maxFrames = 600) {
        return RunUntil([&] { return scene() == name && !engine_->scenes().loading(); }, maxFrames);
    }

    // A key pressed for one frame and let go (seen on the next), so it can be pressed again.
    void Press(engine::Key key) {
        engine_->input().KeyPressed(key);
        Frames(1);
        engine_->input().KeyReleased(key);
        Frames(1);
    }
    // A finger dragged 60 pixels from the middle of the screen over two frames, as a player
    // swipes; it ends on the frame after.
    void Swipe(engine::Vec2 way) {
        const engine::Vec2 from{540.f, 860.f};
        engine_->input().PointerDown(from);
        Frames(1);
        engine_->input().PointerMove(from + way * 60.f);
        Frames(1);
        engine_->input().PointerUp(from + way * 60.f);
        Frames(1);
    }
    // Presses an interface element with a finger, as a player would.
    void Tap(engine::SceneObject& target) {
        const auto* rect = target.GetComponent<uikit::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.name;
        const engine::Vec2 at = rect->screenRect().centre();
        engine_->input().PointerDown(at);
        Frames(1);
        engine_->input().PointerUp(at);
        Frames(1);
    }
    engine::SceneObject& Child(const ui::WidgetManager::Panel& panel, const char* card,
                               const char* name) {
        engine::SceneObject* o = panel.Get();
        if (card != nullptr) o = o->FindChild(card);
        return *o->FindChild(name);
    }
    ui::WidgetManager& widgets() { return *engine_->Find<ui::WidgetManager>(); }
    // A player who has played before: the first start's save, changed by `change`, and the
    // game started again on it, in the main menu.
    void ReturningPlayer(const std::function<void(progress::MainManager&)>& change) {
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        state()->tutorialCompleted = true;
        change(*state());
        state()->SaveData();
        NewEngine();
        Start();
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        Frames(30);  // the menu's panels laid out
    }

    engine::SceneObject* Lesson() { return testsupport::LessonOnScreen(*engine_); }
    // A new player's first run up to the end of the tutorial: each lesson answered with its
    // key when it shows, then the hop it teaches.
    void PlayTheTutorial() {
        for (const engine::Key key : {engine::Key::W, engine::Key::A, engine::Key::D}) {
            ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400));
            Press(key);
            auto* flow = engine_->Find<run::GameFlowManager>();
            const int before = flow->score;
            Press(key);
            ASSERT_TRUE(RunUntil(
                [&] {
                    auto* hero = engine_->Find<player::Player>();
                    return flow->score == before + 1 && hero && hero->CanHandleInput();
                },
                240));
        }
        ASSERT_TRUE(state()->tutorialCompleted);
    }

    // One frame. Unless a test keeps them, what a start offers in the menu (the welcome-back
    // stars, the daily reward) is taken as seen, so the menu's own buttons are free to tap.
    void Step() {
        engine_->Frame(kFrame);
        if (keepMenuOffers) return;
        if (auto* s = state()) {
            s->freeCoinsToShow = 0;
            s->isDaysInRowOffered = false;
        }
    }
    bool keepMenuOffers = false;

    // The panels of the open scene's screens (the house ad card has panels of its own).
    content::panels::ScenePanels* Panels() {
        auto* widgets = engine_->Find<::ui::WidgetManager>();
        return widgets ? widgets->object().GetComponent<content::panels::ScenePanels>() : nullptr;
    }
    // Closes what the menu offers at a start (the reward popup, the daily reward), as a player
    // does before going on, and lets them fade out.
    void CloseOffers() {
        Frames(2);
        if (auto* collected = engine_->Find<shop::CollectedManager>()) collected->HidePopup();
        if (auto* widgets = engine_->Find<::ui::WidgetManager>()) widgets->SetDaysInRow(false);
        Frames(40);
    }

    engine::Engine& e() { return *engine_; }
    const std::string& scene() const { return engine_->scenes().activeName(); }
    progress::MainManager* state() const { return engine_->Find<progress::MainManager>(); }
    std::optional<progress::PlayerData> SavedRecord() const {
        engine::LogCapture quiet;
        return progress::SaveSystem::LoadData();
    }
    audio::HeadlessAudio& audio() { return *audio_; }

    // Keeps the game's log out of the test output; tests may read it.
    engine::LogCapture log_;
    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previousData_;
    std::shared_ptr<audio::HeadlessAudio> audio_ = std::make_shared<audio::HeadlessAudio>();
    std::unique_ptr<engine::Engine> engine_;
    std::string firstScene_;
};

}  // namespace scenetest

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/storage/DataFolder.h"
#include "pickups/AbilityManager.h"
#include "player/BaseMovement.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/storage/TempFolder.h"
#include "ui/WidgetManager.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace runtest {

constexpr double kFrameTime = 1.0 / 60.0;

// The real game scene, headless, with a game state that survives scene loads.
class RunFixture : public ::testing::Test {
  public:
    engine::Engine e;
    engine::SceneObject* state = nullptr;
    progress::MainManager* main = nullptr;

    void SetUp() override {
        core::EventManager::RemoveAllListeners();
        // Saves go to a folder of the test's own, never to the player's.
        previousDataFolder_ = storage::SetDataFolderOverride(folder_ / "data");
        e.random().Seed(7);
        state = &e.CreateObject("MainManager");
        state->KeepAcrossScenes();
        state->AddComponent<progress::QuestManager>();
        main = &state->AddComponent<progress::MainManager>();
        // A player who has finished the tutorial, past the first run of this start.
        main->runsCount = 1;
        main->gameStatus = progress::GameStatus::DEFAULT;
        main->bestScore = 10;
        main->energy = 20;
        main->currentSkin = "skin1";
        main->currentMap = "map1";
        main->tutorialCompleted = true;
        main->isFirstRun = false;
        content::RegisterGameScene(e);
    }
    void TearDown() override {
        core::EventManager::RemoveAllListeners();
        storage::SetDataFolderOverride(previousDataFolder_);
    }

    // Loads "Game" and plays until the first fill has opened input.
    void StartRun() {
        e.scenes().LoadNow("Game");
        ASSERT_TRUE(RunUntil([&] { return player().canHandleInput; }, 600));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrameTime);
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            e.Frame(kFrameTime);
        }
        return done();
    }
    void Press(engine::Key key) {
        e.input().KeyPressed(key);
        e.Frame(kFrameTime);
        e.input().KeyReleased(key);
    }

    // A move carried out at once: the move event as the character sends it, then the
    // character set down on the next tile, so the next frame's arrival check starts the phase.
    // Nothing is touched on the way, so no hazard can stop it.
    void Hop(engine::Vec2 dir) {
        player().isMoving = true;
        core::Events::PlayerMoveEvent.direction = dir;
        core::EventManager::Broadcast(core::Events::PlayerMoveEvent);
        engine::SceneObject* next = grid().nextTile.Get();
        ASSERT_NE(next, nullptr);
        player().object().SetPosition(next->position());
        player().baseMovement->desiredPosition = next->position().xy();
        Frames(1);
    }
    // The name of what the last placements put on `point` ("" for nothing).
    static std::string At(const spawn::ObjectList& placed, const engine::SceneObject& point) {
        for (const auto& h : placed)
            if (h && h->activeSelf() && h->position().xy() == point.position().xy()) return h->name;
        return "";
    }
    world::Tile& currentTile() { return *grid().currentTile->GetComponent<world::Tile>(); }

    player::Player& player() { return *e.Find<player::Player>(); }
    run::GameFlowManager& flow() { return *e.Find<run::GameFlowManager>(); }
    world::TileManager& grid() { return *e.Find<world::TileManager>(); }
    spawn::SpawnManager& spawner() { return *e.Find<spawn::SpawnManager>(); }
    pickups::AbilityManager& abilities() { return *e.Find<pickups::AbilityManager>(); }
    ui::WidgetManager& widgets() { return *e.Find<ui::WidgetManager>(); }
    engine::Vec2 playerPos() { return player().object().position().xy(); }

  private:
    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previousDataFolder_;
};

}  // namespace runtest

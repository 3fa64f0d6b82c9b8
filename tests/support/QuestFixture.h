#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "progress/SaveSystem.h"
#include "tests/storage/TempFolder.h"

namespace questtest {

// A small catalogue: six entries of level 1 (two of them TotalCoins), five of level 2, three
// of level 3.
inline progress::QuestCatalogue SmallCatalogue() {
    using progress::QuestType;
    progress::QuestCatalogue c;
    c.timeForChalange = 86400.f;
    auto add = [&](int id, int lvl, QuestType type, int goal, int reward, bool keep) {
        progress::QuestDetails d;
        d.id = id;
        d.lvl = lvl;
        d.type = type;
        d.goal = goal;
        d.reward = reward;
        d.saveProgress = keep;
        d.icon = "star";
        d.description = "quest_" + std::to_string(id);
        c.quests.push_back(d);
    };
    add(1, 1, QuestType::CoinsForRun, 20, 10, false);
    add(2, 1, QuestType::TotalCoins, 50, 20, true);
    add(3, 1, QuestType::TotalCoins, 3, 30, true);
    add(4, 1, QuestType::RunsCount, 2, 40, true);
    add(5, 1, QuestType::ScoreForRun, 10, 50, false);
    add(6, 1, QuestType::AbilitiesCountForRun, 2, 60, false);
    for (int i = 0; i < 5; ++i) add(20 + i, 2, QuestType::TotalScore, 30 + i, 70, true);
    for (int i = 0; i < 3; ++i) add(30 + i, 3, QuestType::RunsCount, 5, 80, true);
    return c;
}

// A quest of the set as the game state holds it.
inline progress::Quest MakeQuest(int id, progress::QuestType type, int goal, int reward, bool keep,
                                 bool passed = false) {
    progress::Quest q;
    q.id = id;
    q.lvl = 1;
    q.type = type;
    q.goal = goal;
    q.reward = reward;
    q.saveProgress = keep;
    q.isPassed = passed;
    q.progress = passed ? goal : 0;
    q.description = "quest_" + std::to_string(id);
    return q;
}

// The game state and the quests, set up by hand on an injected clock; saves go to a folder of
// the test's own.
class QuestFixture : public ::testing::Test {
  public:
    static constexpr std::int32_t kStart = 1718100000;

    // Before the engine: the engine's teardown still uses it.
    platform::CloudStore store_;
    engine::Engine e;
    progress::MainManager* main = nullptr;
    progress::QuestManager* quests = nullptr;
    std::int32_t now = kStart;

    void SetUp() override {
        core::EventManager::RemoveAllListeners();
        previous_ = storage::SetDataFolderOverride(folder_ / "data");
        store_.SetFolder(folder_ / "cloud");
        store_.SetAvailable(false);
        e.random().Seed(11);
        main = &progress::CreateGameStateObject(e, &store_);
        main->clock = [this] { return now; };
        quests = &main->object().AddComponent<progress::QuestManager>();
        quests->UseCatalogue(SmallCatalogue());
        main->bestScore = 10;
        main->lastTimeQuestsTime = now;
        main->isCloudSavingLoaded = true;  // the state is set up by hand here
        main->isGameLoaded = true;
    }
    void TearDown() override {
        core::EventManager::RemoveAllListeners();
        storage::SetDataFolderOverride(previous_);
    }

    std::vector<progress::Quest>& Set() { return main->questsProgress->quests; }
    // What the save file holds now.
    std::optional<progress::PlayerData> Saved() { return progress::SaveSystem::LoadData(); }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) e.Frame(dt);
    }

  private:
    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previous_;
};

}  // namespace questtest

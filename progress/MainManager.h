#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "progress/PlayerData.h"
#include "progress/RecordValidation.h"

namespace ui {
class AudioManager;
class WidgetManager;
}  // namespace ui
namespace shop {
class MapsManager;
}  // namespace shop

namespace platform {
class CloudStore;
}  // namespace platform

namespace progress {

class CloudSaving;
class QuestManager;

enum class GameStatus : std::int32_t { PAUSED = 0, RUNNING = 1, DEFAULT = 2 };

// Everything the player owns or has reached between runs. Lives on an object kept across
// scenes; set up once per process, after the cloud store's first synchronisation (or at once
// when there is no store), from the save file, else the cloud copy, else first-launch defaults.
class MainManager : public engine::ComponentOf<MainManager> {
  public:
    // The live game state.
    static inline engine::Handle<MainManager> Instance;
    // A new player's best score, before any run has beaten it.
    static constexpr std::int32_t kFirstBestScore = 10;

    std::shared_ptr<PlayerData> playerData;  // declared; unused
    std::int32_t runsCount = 0;
    GameStatus gameStatus = GameStatus::PAUSED;
    std::int32_t score = 0;
    std::int32_t stars = 0;  // the coin balance
    std::int32_t bestScore = 0;
    std::int32_t diamonds = 0;
    std::int32_t energy = 0;
    bool hasEndlessEnergy = false;
    std::int32_t daysInRow = 0;
    bool tutorialCompleted = false;
    std::shared_ptr<StringList> availableSkins = std::make_shared<StringList>();
    OptionalString currentSkin;
    OptionalString currentMap;
    std::int32_t lastTimeInGame = 0;
    std::int32_t lastTimeDaysInRow = 0;  // a day stamp: whole days since 1970 times 86400
    std::int32_t lastEnergyTime = 0;
    std::int32_t lastSaveTime = 0;
    std::int32_t lastTimeQuestsTime = 0;
    std::int32_t lastTimeFreeDiamonds = 0;
    bool noAds = false;
    std::int32_t rateUsStatus = 0;
    bool wasReviewAsked = false;
    bool isFirstRun = false;
    bool isFirstLaunch = false;
    bool isIntroTold = false;  // not saved: the story comes before a run once per first start
    static constexpr std::int32_t kFirstLaunchMaxEnergy = 20;
    std::int32_t maxEnergy = kFirstLaunchMaxEnergy;
    // Energy lent for this start only (a developer's bot plays more runs than energy allows):
    // part of `energy`, never part of a saved record.
    std::int32_t lentEnergy = 0;
    bool isSoundOn = false;
    bool isGameLoaded = false;
    bool isRewardedAdsLoaded = false;
    bool isInterstitialAdsLoaded = false;
    bool isBannerAdsLoaded = false;
    bool isCloudSavingLoaded = false;
    bool isDaysInRowShowed = false;  // declared; unused
    bool isDailyResultShowed = false;
    bool isOneHourTaken = false;
    std::int32_t lastPassedGoal = 0;  // declared; unused
    OptionalString currentWitch;      // declared; unused
    std::int32_t currentGoal = 0;
    std::int32_t questsDay = 0;
    std::shared_ptr<Quests> questsProgress = std::make_shared<Quests>();
    std::shared_ptr<AvailableMaps> availableMaps = std::make_shared<AvailableMaps>();
    bool isFreeCoinsGiven = false;
    // Not saved: what set-up found for the main menu to show (set-up runs behind the loading
    // screen, whose popups would go with it). Coins given at this start; the daily reward.
    std::int32_t freeCoinsToShow = 0;
    bool isDaysInRowOffered = false;

    // The object carrying the scene-transition animator (content); set-up uncovers it.
    engine::Handle<engine::SceneObject> levelTransition;

    // Epoch seconds; empty means Utils::CurrentTime(). Tests set a fixed clock, in 64 bits so
    // that they can move past 2038.
    std::function<std::int64_t()> clock;
    // What a loaded record may hold, from the content (the goal chain, skins, maps). Left as it
    // is, only the checks that need no content run.
    RecordLimits recordLimits;

    void InitialSetup();
    void SaveData();
    // Saves made by this state since it was created: a save is an event, which counts of what a
    // steady frame costs keep apart.
    std::uint64_t savesMade() const { return savesMade_; }
    // Copies the record into the state and hands the record back. The state takes the
    // record's quest and map objects and its skin list themselves, not copies.
    PlayerData& LoadData(PlayerData& data);
    void CheckDaysInRow();

    std::unique_ptr<engine::Component> Clone() const override;
    // Epoch seconds from the injected clock: every timer of the game reads this one. Held
    // to what the record's times hold (1970 to 2038), never wrapped.
    std::int32_t Now() const;
    // `recordLimits` with this state's energy ceiling.
    RecordLimits Limits() const;

  protected:
    void Created() override;
    void Destroyed() override;

  private:
    engine::Handle<ui::AudioManager> audioManager;
    engine::Handle<CloudSaving> cloudSaving;
    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<QuestManager> questManager;
    engine::Handle<shop::MapsManager> mapsManager;
    std::uint64_t savesMade_ = 0;
};

// Builds the object that keeps the game state across scenes: "MainManager", with the cloud
// copy and the game state on it. `cloudStore`: none means the engine's.
MainManager& CreateGameStateObject(engine::Engine& engine,
                                   platform::CloudStore* cloudStore = nullptr);

}  // namespace progress

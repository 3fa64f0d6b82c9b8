#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "progress/PlayerData.h"
#include "progress/QuestDetails.h"

namespace ui {
class WidgetManager;
}
namespace services {
class RewardedAdsManager;
}

namespace progress {

class MainManager;

// The day's quests: draws a set of five from the catalogue at the player's level, counts what
// the game reports towards them, pays them, and replaces a set whose time has run out. Lives
// on the game state's object, so it outlasts scene loads.
class QuestManager : public engine::ComponentOf<QuestManager> {
  public:
    std::vector<QuestDetails> quests;  // the catalogue (content)
    std::map<std::int32_t, QuestDetails> mappedQuests;
    float timeForChalange = 86400.f;  // one set's length in seconds (content)
    float timeLeft = 0.f;
    std::int32_t reward = 0;  // the set's bonus
    bool isFinished = false;  // every quest of the set is passed; not saved
    std::int32_t lvl = 1;

    // Takes a catalogue read from the content.
    void UseCatalogue(QuestCatalogue catalogue);

    void GetDailyQuests();
    void InitQuests();
    void CheckIsCompleted(QuestType type, std::int32_t count);
    void CompleteQuest(const Quest& quest);
    void OnCompleteDailyQuests();
    void OnTimeEnd();
    void OnFailedDailyQuests();
    void AddHour();
    void AddHourCallback();
    void GoToNewQuests();
    void GetReward() {}
    void RegisterAction(std::function<void()> action) { actions_.push_back(std::move(action)); }

    // The catalogue entry of this id, or null for a quest the catalogue no longer holds.
    const QuestDetails* Details(std::int32_t id) const;
    // The game state's set (empty when there is no game state).
    std::vector<Quest>& Set();
    // Epoch seconds on the game state's clock.
    std::int32_t Now() const;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<QuestManager>(*this);
    }

  protected:
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void OnQuestCompleteEvent(core::QuestCompletedEvent& evt);
    MainManager* Main();
    ui::WidgetManager* Widgets();
    // The set's deadline in epoch seconds.
    std::int32_t Deadline();
    void StartNewSet();

    engine::Handle<MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<services::RewardedAdsManager> rewardedAdsManager;
    std::vector<std::function<void()>> actions_;
    bool isLoaded = false;
    bool subscribed_ = false;
};

}  // namespace progress

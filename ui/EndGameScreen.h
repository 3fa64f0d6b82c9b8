#pragma once

#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"

namespace ui {

// The end-of-run summary, filled each time the panel opens: the score against the best, the
// run's stars, the quests passed whose reward waits; it pays a finished set of quests, offers
// the rate-the-game popup after a record, and pays free stars for an advertisement.
class EndGameScreen : public engine::ComponentOf<EndGameScreen> {
  public:
    static constexpr std::int32_t kCoinsForAd = 25;

    engine::Handle<uikit::Slider> slider;
    engine::Handle<uikit::Label> totalScore;
    engine::Handle<engine::SceneObject> questsList;
    engine::Handle<engine::SceneObject> questsContainer;
    engine::Handle<engine::SceneObject> quests;
    engine::Handle<engine::SceneObject> questMenuItem;  // the row template
    engine::Handle<uikit::Label> TMPcoins;
    engine::Handle<text::LocalizationBinding> bestScoreEvent;
    engine::Handle<engine::SceneObject> addCoinsForAd;
    engine::Handle<engine::SceneObject> noQuests;
    // What ended the run ("Caught by the spider"); hidden when nothing is known.
    engine::Handle<text::LocalizationBinding> killerLine;
    // "Played at 85 % speed": the run had the speed assist; hidden at the normal speed.
    engine::Handle<text::LocalizationBinding> speedAssistLine;
    // The summary's card: it closes up over the quests block when that is hidden.
    engine::Handle<engine::SceneObject> card;

    void AddFreeCoins();
    void AddFreeCoinsCallback();

    // The quest rows made for this screen.
    const std::vector<engine::Handle<engine::SceneObject>>& rows() const { return rows_; }

    void Handles(engine::HandleVisitor& map) override {
        map(slider);
        map(totalScore);
        map(questsList);
        map(questsContainer);
        map(quests);
        map(questMenuItem);
        map(TMPcoins);
        map(bestScoreEvent);
        map(addCoinsForAd);
        map(noQuests);
        map(killerLine);
        map(speedAssistLine);
        map(card);
    }

  protected:
    void Enabled() override;

  private:
    void ListQuests();
    void NameKiller();
    void ShowSpeedAssist(int speedPercent);
    void FitCard();
    std::vector<engine::Handle<engine::SceneObject>> rows_;
    float fullCardHeight_ = -1.f;  // as laid out, with the quests block
};

}  // namespace ui

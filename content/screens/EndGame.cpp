/*
 * Adds the EndGameScreen component to the end-of-run panel and fills its fields with the labels,
 * bar and quest objects found by path in the layout. The coin button is also made a rewarded
 * offer, and its press is routed back to the component through a handle.
 */
#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "services/RewardedOffer.h"
#include "ui/EndGameScreen.h"

namespace content::screens {

// Takes null, so a caller can pass on the result of a lookup unchecked. An object without a Button
// is left as it is, because the offer needs one to work on.
void OfferForAnAd(engine::SceneObject* button) {
    if (button == nullptr) return;
    if (auto* b = button->GetComponent<uikit::Button>())
        button->AddComponent<services::RewardedOffer>().button = b;
}

void WireEndGame(panels::ScenePanels& panels) {
    engine::SceneObject* panel = panels.Find("EndGame", "EndGame");
    if (!panel) return;
    auto& end = panel->AddComponent<::ui::EndGameScreen>();
    end.slider = panels.Get<uikit::Slider>("EndGame", "Card/ScoreBar");
    end.totalScore = panels.Get<uikit::Label>("EndGame", "Card/TMPscore");
    end.TMPcoins = panels.Get<uikit::Label>("EndGame", "Card/Coins/TMPcoins");
    end.bestScoreEvent = panels.Get<text::LocalizationBinding>("EndGame", "Card/TMPbestScore");
    end.addCoinsForAd = panels.Find("EndGame", "Card/Coins/AddCoinsForAd");
    OfferForAnAd(end.addCoinsForAd.Get());
    end.quests = panels.Find("EndGame", "Card/Quests");
    end.questsContainer = panels.Find("EndGame", "Card/Quests/QuestsContainer");
    end.questsList = panels.Find("EndGame", "QuestsContainer/QuestsList");
    end.questMenuItem = panels.Find("EndGame", "QuestsList/Row");
    end.noQuests = panels.Find("EndGame", "Card/Quests/NoQuests");
    end.killerLine = panels.Get<text::LocalizationBinding>("EndGame", "Card/TMPkiller");
    end.speedAssistLine = panels.Get<text::LocalizationBinding>("EndGame", "Card/TMPspeedAssist");
    end.card = panels.Find("EndGame", "EndGame/Card");
    // The row that questMenuItem points to is prepared here, once the lookup above has set it.
    AttachQuestRow(end.questMenuItem.Get());
    engine::Handle<::ui::EndGameScreen> eh = &end;
    panels.Register("AddFreeCoins", [eh] {
        // The handle is resolved at the press, not when the action is registered, and an empty one
        // makes the press do nothing.
        if (::ui::EndGameScreen* s = eh.Get()) s->AddFreeCoins();
    });
}

}  // namespace content::screens

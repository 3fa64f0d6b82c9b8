/*
 * Fills the end-of-run panel from the run's state and the player's saved state. Enabled does the
 * work in one pass: it compares the score with the best, checks score quests, sets the texts,
 * chooses between the quest list and its empty notice, pays a finished set, and then fits the card
 * and saves. The order counts, as later steps read what earlier ones changed. AddFreeCoins is a
 * separate path that pays from a callback given to the advertisement service.
 */
#include "ui/EndGameScreen.h"

#include <string>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/Localization.h"
#include "host/uikit/RectTransform.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/DeathMoment.h"
#include "run/GameFlowManager.h"
#include "services/RewardedAdsManager.h"
#include "shop/QuestsMenu.h"
#include "ui/WidgetManager.h"

namespace ui {

void EndGameScreen::Enabled() {
    auto* main = engine().Find<progress::MainManager>();
    auto* flow = engine().Find<run::GameFlowManager>();
    auto* questManager = engine().Find<progress::QuestManager>();
    auto* widgets = engine().Find<WidgetManager>();
    // The player's state and the run are required; the quest manager and the widgets are optional
    // and tested where they are used.
    if (!main || !flow) return;
    // Opened before the run settles the best score: this is the best before the run.
    const std::int32_t best = main->bestScore;
    const std::int32_t score = flow->score;
    if (uikit::Slider* bar = slider.Get()) {
        bar->SetMaxValue(static_cast<float>(best));
        bar->SetValue(static_cast<float>(score));
    }
    if (questManager) {
        questManager->CheckIsCompleted(progress::QuestType::ScoreForRun, score);
        questManager->CheckIsCompleted(progress::QuestType::TotalScore, score);
    }
    // The run's "end_game" event is logged by the run itself as it opens this panel.
    const bool record = score > best;
    // The popup needs a strict record, so equalling the best is not enough. It also needs at least
    // 6 runs counted and a launch that is not the first. Setting wasReviewAsked keeps a later
    // record from asking again while the flag stands.
    if (record && !main->isFirstLaunch && main->runsCount >= 6 && main->rateUsStatus != 3 &&
        !main->wasReviewAsked) {
        main->wasReviewAsked = true;
        if (widgets) widgets->SetRateUs(true);
    }
    if (totalScore) totalScore->SetText(std::to_string(score));
    if (text::LocalizationBinding* line = bestScoreEvent.Get()) {
        line->SetArguments({std::to_string(best)});
        // The first best is a default no run reached: "was 10" would be news to the player.
        const bool firstRecord = record && best <= progress::MainManager::kFirstBestScore;
        line->SetEntry("Translates", firstRecord ? "new_record_first"
                                     : record    ? "new_record"
                                                 : "best_score");
    }
    // The run's own stars: those gathered before a resurrection are part of them already.
    if (TMPcoins) TMPcoins->SetText(std::to_string(flow->stars));

    NameKiller();
    ShowSpeedAssist(flow->speedPercent);

    // Read after the CheckIsCompleted calls above, so that anything they change in the set is
    // already counted.
    const bool finished = questManager && questManager->isFinished;
    if (flow->completedQuests.empty() || finished || !questManager) {
        if (questsContainer) questsContainer->SetActive(false);
        if (noQuests) noQuests->SetActive(true);
    } else {
        ListQuests();
        if (questsContainer) questsContainer->SetActive(true);
        if (noQuests) noQuests->SetActive(false);
    }
    if (finished) {
        if (quests) quests->SetActive(false);
        if (widgets) widgets->SetDailyCompleted(true);
        questManager->OnCompleteDailyQuests();
    }
    // Must follow the branch that may hide the quests block, because FitCard reads whether that
    // block is active.
    FitCard();
    // Saving last takes in the changes made to the player's state above.
    main->SaveData();
}

void EndGameScreen::NameKiller() {
    text::LocalizationBinding* line = killerLine.Get();
    if (!line) return;
    const auto* moment = engine().Find<run::DeathMoment>();
    const bool known = moment && !moment->killerKind().empty();
    line->object().SetActive(known);
    if (!known) return;
    std::string entry = moment->KillerEntry();
    const auto* table = engine().Find<text::Localization>();
    // Missing texts are looked for only once the table is ready; before that the killer's own
    // entry is kept, since Has could not yet settle the matter.
    if (table && table->isReady() && !table->Has("Translates", entry)) {
        engine::Log("end of run: no text names a killer of kind \"" + moment->killerKind() +
                    "\"; the generic one is shown");
        entry = run::kUnknownKillerEntry;
    }
    line->SetEntry("Translates", entry);
}

void EndGameScreen::ShowSpeedAssist(int speedPercent) {
    text::LocalizationBinding* line = speedAssistLine.Get();
    if (!line) return;
    // 100 is the normal speed and hides the line; a run at 85 shows it with "85" as its argument.
    const bool assisted = speedPercent != 100;
    line->object().SetActive(assisted);
    if (!assisted) return;
    line->SetEntry("Translates", "speed_assist_run");
    line->SetArguments({std::to_string(speedPercent)});
}

void EndGameScreen::FitCard() {
    auto* cardRect = card ? card->GetComponent<uikit::RectTransform>() : nullptr;
    const auto* questsRect = quests ? quests->GetComponent<uikit::RectTransform>() : nullptr;
    if (cardRect == nullptr || questsRect == nullptr) return;
    // The negative start value means not measured yet. The height is taken once, before the card
    // is first shortened, so reopening never subtracts the quests block twice: a 900 card with a
    // 300 block becomes 600, and the next time it is again worked out from 900.
    if (fullCardHeight_ < 0.f) fullCardHeight_ = cardRect->sizeDelta.y;
    // What is above the quests hangs from the card's top and the buttons from its bottom, so
    // a shorter card brings them together with no empty half between.
    const float without = fullCardHeight_ - questsRect->sizeDelta.y;
    cardRect->sizeDelta.y = quests->activeSelf() ? fullCardHeight_ : without;
}

void EndGameScreen::ListQuests() {
    auto* questManager = engine().Find<progress::QuestManager>();
    engine::SceneObject* row = questMenuItem.Get();
    engine::SceneObject* parent = questsList.Get();
    if (!questManager || !row || !parent) return;
    for (const progress::Quest& q : questManager->Set()) {
        // Lists quests that are passed but still have their reward to collect.
        if (!q.isPassed || q.isRewardReceived) continue;
        // The template itself is filled and scaled first and then copied, so the copy starts with
        // this quest's contents. The template is left holding the last quest listed.
        shop::SetUpQuestRow(*row, *questManager, q);
        row->localScale = {0.9f, 0.9f, 0.f};
        engine::SceneObject& copy = engine().Copy(*row, parent);
        copy.SetActive(true);
        rows_.push_back(copy.handle());
    }
}

void EndGameScreen::AddFreeCoins() {
    auto* ads = engine().Find<services::RewardedAdsManager>();
    if (!ads) {
        engine::Log("end of run: no rewarded ads here; no free stars");
        return;
    }
    // The callback may come after the screen is gone, so it holds a handle and looks the screen up
    // again instead of keeping a bare pointer.
    engine::Handle<EndGameScreen> self = this;
    ads->ShowAd([self] {
        if (EndGameScreen* s = self.Get()) s->AddFreeCoinsCallback();
    });
}

void EndGameScreen::AddFreeCoinsCallback() {
    auto* main = engine().Find<progress::MainManager>();
    auto* flow = engine().Find<run::GameFlowManager>();
    if (!main) return;
    main->stars = core::Utils::AddSaturated(main->stars, kCoinsForAd);
    // The label shows the run's stars plus the bonus, not the player's total: a run with 40 reads
    // 65. flow->stars itself is not changed.
    if (TMPcoins && flow)
        TMPcoins->SetText(std::to_string(core::Utils::AddSaturated(flow->stars, kCoinsForAd)));
    main->SaveData();
    if (addCoinsForAd) addCoinsForAd->SetActive(false);
}

}  // namespace ui

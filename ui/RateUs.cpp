/*
 * Records the player's answer to the rating popup in the saved progress, then hides the popup.
 * Without a game state nothing is recorded, yet the popup still closes.
 */
#include "ui/RateUs.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/ReviewPrompt.h"
#include "progress/MainManager.h"
#include "ui/WidgetManager.h"

namespace ui {

void RateUs::Rate() {
    if (!platform::IsWebAddress(storeUrl))
        engine::LogError("rate: the game's page \"" + storeUrl + "\" is not a web address");
    else
        platform::Review().Open(storeUrl);
    if (auto* main = engine().Find<progress::MainManager>()) {
        main->rateUsStatus = 3;
        main->SaveData();
    }
    if (auto* widgets = engine().Find<WidgetManager>()) widgets->SetRateUs(false);
}

void RateUs::Cancel() {
    if (auto* main = engine().Find<progress::MainManager>()) {
        // From 0, three dismissals count 1, 2, 3 and so reach the value Rate writes at once.
        main->rateUsStatus += 1;
        main->SaveData();
    }
    if (auto* widgets = engine().Find<WidgetManager>()) widgets->SetRateUs(false);
}

}  // namespace ui

/*
 * Polls every frame until the game state is loaded, then turns its pending offers into popups,
 * clearing each so that it shows once.
 */
#include "ui/MenuOffers.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "shop/CollectedManager.h"
#include "ui/WidgetManager.h"

namespace ui {

void MenuOffers::Frame() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    progress::MainManager* m = mainManager.Get();
    if (!m || !m->isGameLoaded) return;
    if (!widgetManager.alive()) widgetManager = engine().Find<WidgetManager>();
    if (!collectedManager.alive()) collectedManager = engine().Find<shop::CollectedManager>();
    // An offer is cleared only when its popup's manager is at hand, so a manager that turns up
    // late still shows it.
    if (m->isDaysInRowOffered && widgetManager) {
        m->isDaysInRowOffered = false;
        widgetManager->SetDaysInRow(true);
    }
    if (m->freeCoinsToShow > 0 && collectedManager) {
        collectedManager->ShowPopup({shop::CollectedItem("", kCoinSprite, "", m->freeCoinsToShow)},
                                    "gift_body");
        m->freeCoinsToShow = 0;
    }
}

}  // namespace ui

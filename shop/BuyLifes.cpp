#include "shop/BuyLifes.h"

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "ui/NumberText.h"
#include "ui/WidgetManager.h"

namespace shop {

void BuyLifes::Created() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
    mainManager = engine().Find<progress::MainManager>();
    widgetManager = engine().Find<ui::WidgetManager>();
}

void BuyLifes::Enabled() {
    // The advertisement pays for the first resurrection of a run only.
    if (gameFlowManager && gameFlowManager->ressurectsCount > 0)
        if (engine::SceneObject* b = BuyForAdButton.Get()) b->SetActive(false);
}

void BuyLifes::Frame() {
    uikit::Label* label = TMPdiamonds.Get();
    if (gameFlowManager && label != nullptr)
        ui::ShowNumber(*label, gameFlowManager->priceForHeart, shownPrice_);
}

void BuyLifes::BuyLifesForDiamonds() {
    progress::MainManager* main = mainManager.Get();
    run::GameFlowManager* flow = gameFlowManager.Get();
    if (!main || !flow) return;
    if (main->stars < flow->priceForHeart) {
        if (widgetManager) widgetManager->SetDiamondsShop(true);
        return;
    }
    main->stars = core::Utils::AddSaturated(main->stars, -flow->priceForHeart);
    main->SaveData();
    flow->Ressurect();
}

void BuyLifes::BuyLifesForAd() {
    engine::Log("BuyLifes: no advertisement service yet; the resurrection is not offered");
}

}  // namespace shop

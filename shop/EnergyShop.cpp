/*
 * Sells a full energy bar for diamonds and handles leaving the popup, with or without starting the
 * game. The refill button is greyed by the same energy comparison that ButFullEnergy repeats
 * before charging. A purchase changes the shared progress object directly and saves it.
 */
#include "shop/EnergyShop.h"

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "run/LevelManager.h"
#include "ui/WidgetManager.h"

namespace shop {

void EnergyShop::Frame() {
    const progress::MainManager* state = mainManager.Get();
    if (uikit::Button* button = refillButton.Get(); button != nullptr && state != nullptr)
        button->interactable = state->energy < state->maxEnergy;
}

void EnergyShop::FindParts() {
    ShopPopup::FindParts();
    if (!levelManager.alive()) levelManager = engine().Find<run::LevelManager>();
}

void EnergyShop::ButFullEnergy() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    if (state == nullptr) return;
    if (state->energy >= state->maxEnergy) {
        engine::Log("energy shop: the bar is full; no refill, no diamonds taken");
        return;
    }
    // Must come before any change: a refused payment leaves diamonds and energy as they were.
    if (!CanPay(state->diamonds, priceForFull)) return;
    // With 12 diamonds and a price of 5, 7 remain; the price is the same however much energy is
    // missing.
    state->diamonds = core::Utils::AddSaturated(state->diamonds, -priceForFull);
    state->energy = state->maxEnergy;
    state->lentEnergy = 0;  // a full bar is the player's own
    // Saved at once: diamonds spent must not come back if the game is closed now.
    state->SaveData();
}

void EnergyShop::CloseShop(bool isGameLevel) {
    FindParts();
    if (isGameLevel)
        if (run::LevelManager* loader = levelManager.Get()) loader->LoadLevelByName("Game");
    if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetBuyEnergy(false);
}

void EnergyShop::Handles(engine::HandleVisitor& map) {
    ShopPopup::Handles(map);
    map(refillButton);
    map(levelManager);
}

}  // namespace shop

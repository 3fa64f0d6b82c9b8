#include "shop/MapsManager.h"

#include <algorithm>
#include <string>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "services/Analytics.h"
#include "ui/WidgetManager.h"

namespace shop {

void MapsManager::FindParts() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
}

const MapsManager::Map* MapsManager::Shown() const {
    if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= maps.size()) return nullptr;
    return &maps[static_cast<std::size_t>(currentIndex_)];
}

void MapsManager::FirstFrame() {
    FindParts();
    if (const progress::MainManager* state = mainManager.Get(); state && state->isGameLoaded)
        Initialize();
}

void MapsManager::Initialize() {
    FindParts();
    const progress::MainManager* state = mainManager.Get();
    if (state == nullptr || maps.empty()) return;
    currentIndex_ = 0;
    const auto found = std::find_if(maps.begin(), maps.end(), [&](const Map& m) {
        return state->currentMap && m.id == *state->currentMap;
    });
    if (found != maps.end())
        currentIndex_ = static_cast<std::int32_t>(found - maps.begin());
    else
        engine::LogError("MapsManager: the selected map \"" + state->currentMap.value_or("") +
                         "\" is not in the picker; showing the first");
    RenderButtons();
}

void MapsManager::Right() {
    if (maps.empty()) return;
    currentIndex_ =
        currentIndex_ + 1 >= static_cast<std::int32_t>(maps.size()) ? 0 : currentIndex_ + 1;
    RenderButtons();
}

void MapsManager::Left() {
    if (maps.empty()) return;
    currentIndex_ =
        currentIndex_ <= 0 ? static_cast<std::int32_t>(maps.size()) - 1 : currentIndex_ - 1;
    RenderButtons();
}

void MapsManager::RenderButtons() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    const Map* shown = Shown();
    if (state == nullptr || shown == nullptr) return;
    const Map& map = *shown;
    if (uikit::Image* picture = backgroundImage.Get()) picture->SetSprite(map.background);
    if (text::LocalizationBinding* title = localizedTitle.Get())
        title->SetEntry("Translates", map.title);
    if (uikit::Label* price = TMPprice.Get()) price->SetText(std::to_string(map.coinsPrice));
    const auto& owned = state->availableMaps->maps;
    const bool isOwned = std::find(owned.begin(), owned.end(), map.id) != owned.end();
    if (isOwned) {
        state->currentMap = map.id;
        state->SaveData();
    }
    if (engine::SceneObject* lock = lockIcon.Get()) lock->SetActive(!isOwned);
    if (engine::SceneObject* play = playButton.Get()) play->SetActive(isOwned);
    if (engine::SceneObject* buy = purchaseButton.Get()) buy->SetActive(!isOwned);
}

void MapsManager::PurchaseMap() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    const Map* shown = Shown();
    if (state == nullptr || shown == nullptr) return;
    const Map& map = *shown;
    if (state->stars < map.coinsPrice) {
        if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetDiamondsShop(true);
    } else {
        services::analytics::MapPurchase(state->stars, state->bestScore);
        state->stars = core::Utils::AddSaturated(state->stars, -map.coinsPrice);
        state->availableMaps->maps.push_back(map.id);
    }
    state->SaveData();
    RenderButtons();
}

void MapsManager::Handles(engine::HandleVisitor& map) {
    map(purchaseButton);
    map(comingSoonTitle);
    map(playButton);
    map(lockIcon);
    map(backgroundImage);
    map(TMPtitle);
    map(TMPprice);
    map(localizedTitle);
    map(mainManager);
    map(widgetManager);
}

}  // namespace shop

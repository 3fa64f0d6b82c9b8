/*
 * Keeps an index into the list of maps and redraws the picker after each change. Initialize points
 * the index at the saved selection, Left and Right step it round the ring, and PurchaseMap adds
 * the map on show to the owned list. RenderButtons, where these paths meet, also writes the
 * selection: landing on an owned map makes it current and saves.
 */
#include "shop/MapsManager.h"

#include <algorithm>
#include <string>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "services/Analytics.h"

namespace shop {

const MapsManager::Map* MapsManager::Shown() const {
    // The sign is tested before the cast, since -1 as an unsigned size would become a huge number.
    // Callers take null to mean there is nothing to draw or buy.
    if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= maps.size()) return nullptr;
    return &maps[static_cast<std::size_t>(currentIndex_)];
}

void MapsManager::FirstFrame() {
    ShopPopup::FirstFrame();
    if (const progress::MainManager* state = mainManager.Get(); state && state->isGameLoaded)
        Initialize();
}

void MapsManager::Initialize() {
    FindParts();
    const progress::MainManager* state = mainManager.Get();
    if (state == nullptr || maps.empty()) return;
    // Stays in force when no id matches, which includes having no selection at all.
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
    currentIndex_ = RingNext(currentIndex_, maps.size());
    RenderButtons();
}

void MapsManager::Left() {
    if (maps.empty()) return;
    currentIndex_ = RingPrevious(currentIndex_, maps.size());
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
    // Ownership goes by id, so reordering the list of maps does not change what the player owns.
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
    if (CanPay(state->stars, map.coinsPrice)) {
        // Reported before the price comes off: with 500 stars and a price of 300 the call receives
        // 500, and 200 remain afterwards.
        services::analytics::MapPurchase(state->stars, state->bestScore);
        state->stars = core::Utils::AddSaturated(state->stars, -map.coinsPrice);
        // RenderButtons below finds this id among the owned maps, so a bought map is selected and
        // shows its play button straight away.
        state->availableMaps->maps.push_back(map.id);
    }
    state->SaveData();
    RenderButtons();
}

void MapsManager::Handles(engine::HandleVisitor& map) {
    ShopPopup::Handles(map);
    map(purchaseButton);
    map(comingSoonTitle);
    map(playButton);
    map(lockIcon);
    map(backgroundImage);
    map(TMPtitle);
    map(TMPprice);
    map(localizedTitle);
}

}  // namespace shop

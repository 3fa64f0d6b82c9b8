/*
 * Runs the skin shop around one index into the list of skins. Opening it selects the worn skin and
 * paging moves the index; both then redraw the preview, the labels and the action button from the
 * entry currentSkin returns. Wearing or buying changes the saved state first, then plays the happy
 * animation and picks the button again. The public actions look the managers up again before they
 * use the state, since the handles may have died.
 */
#include "shop/SkinShopManager.h"

#include <algorithm>
#include <string>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/Sequence.h"
#include "progress/MainManager.h"
#include "services/Analytics.h"

namespace shop {

void SkinShopManager::Created() {
    FindParts();
    activeButton = successBtn;
}

// Null when the index is outside the list, as with an empty shop, so each caller tests the result
// before using it.
const SkinShopManager::Skin* SkinShopManager::currentSkin() const {
    if (skinIndex < 0 || static_cast<std::size_t>(skinIndex) >= skins.size()) return nullptr;
    return &skins[static_cast<std::size_t>(skinIndex)];
}

void SkinShopManager::Enabled() {
    FindParts();
    const progress::MainManager* state = mainManager.Get();
    skinIndex = 0;
    if (state != nullptr && state->currentSkin) {
        // The save holds the worn skin's name, not its place, so the page is found by name;
        // without a match the index stays 0.
        const auto found = std::find_if(skins.begin(), skins.end(), [&](const Skin& s) {
            return s.name == *state->currentSkin;
        });
        if (found != skins.end())
            skinIndex = static_cast<std::int32_t>(found - skins.begin());
        else
            engine::LogError("SkinShopManager: the worn skin \"" + *state->currentSkin +
                             "\" is not in the shop; showing the first");
    }
    ShowOnPreview();
    if (anim::Skeleton* preview = sprite.Get()) preview->SetAnimation(0, "idle", true);
    UpdateLabels();
    ChoseButton();
}

void SkinShopManager::ChangeRight() {
    if (skins.empty()) return;
    // With 3 skins the index goes 0, 1, 2 and back to 0; the empty list is turned away above
    // because it has no entry to show.
    skinIndex = RingNext(skinIndex, skins.size());
    ShowOnPreview();
    UpdateLabels();
    ChoseButton();
}

void SkinShopManager::ChangeLeft() {
    if (skins.empty()) return;
    skinIndex = RingPrevious(skinIndex, skins.size());
    ShowOnPreview();
    UpdateLabels();
    ChoseButton();
}

void SkinShopManager::ShowOnPreview() {
    anim::Skeleton* preview = sprite.Get();
    const Skin* skin = currentSkin();
    if (preview == nullptr || skin == nullptr) return;
    preview->SetSkin(skin->name);
    preview->ResetToSetupPose();
    preview->Refresh();
}

void SkinShopManager::UpdateLabels() {
    const Skin* skin = currentSkin();
    if (skin == nullptr) return;
    if (uikit::Label* price = TMPcoinsPrice.Get()) price->SetText(std::to_string(skin->costCoins));
    if (uikit::Label* price = TMPdiamondsPrice.Get())
        price->SetText(std::to_string(skin->costDiamonds));
    if (text::LocalizationBinding* name = TMPname.Get()) name->SetEntry("skin_" + skin->name);
    // The index counts from 0 and the label from 1: the first of 5 skins reads "1/5".
    if (uikit::Label* total = TMPtotalSkins.Get())
        total->SetText(std::to_string(skinIndex + 1) + "/" + std::to_string(skins.size()));
}

void SkinShopManager::ChoseButton() {
    // The button shown last is hidden before the early return, so with no skin or no state it
    // doesn't stay up.
    if (engine::SceneObject* shown = activeButton.Get()) shown->SetActive(false);
    const Skin* skin = currentSkin();
    const progress::MainManager* state = mainManager.Get();
    if (skin == nullptr || state == nullptr) return;
    engine::Handle<engine::SceneObject> next;
    // Worn is tested before owned, because a worn skin is normally in the owned list too and would
    // otherwise offer to be worn again.
    if (state->currentSkin && *state->currentSkin == skin->name) {
        next = successBtn;
    } else if (std::find(state->availableSkins->begin(), state->availableSkins->end(),
                         skin->name) != state->availableSkins->end()) {
        next = choseBtn;
    } else {
        next = moneyBtn;
        // A diamond price wins over a coin price: a skin at 50 diamonds and 100 coins shows the
        // diamonds button alone, in step with what BuyForCoins refuses.
        const bool forDiamonds = skin->costDiamonds > 0;
        if (engine::SceneObject* b = coinsButton.Get()) b->SetActive(!forDiamonds);
        if (engine::SceneObject* b = diamondsButton.Get()) b->SetActive(forDiamonds);
    }
    // Turns off the other two even if activeButton never pointed at them, as when the scene starts
    // with more than one active.
    for (const auto& other : {successBtn, choseBtn, moneyBtn})
        if (engine::SceneObject* o = other.Get(); o && other != next) o->SetActive(false);
    if (engine::SceneObject* o = next.Get()) o->SetActive(true);
    activeButton = next;
}

void SkinShopManager::PlayHappy() {
    if (anim::Skeleton* preview = sprite.Get()) {
        preview->SetAnimation(0, "happy", false);
        StartSequence(BackToIdle());
    }
}

engine::Sequence SkinShopManager::BackToIdle() {
    engine::Handle<anim::Skeleton> preview = sprite;
    // Waits for the happy animation to finish, or for the preview to be gone, which would
    // otherwise leave the wait without an end.
    co_await engine::Until([preview] { return !preview.alive() || preview->isComplete(); });
    // If another animation has taken over during the wait, it is left alone.
    if (anim::Skeleton* p = preview.Get(); p && p->currentAnimation() == "happy")
        p->SetAnimation(0, "idle", true);
}

void SkinShopManager::ChoseSkin() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    const Skin* skin = currentSkin();
    if (state == nullptr || skin == nullptr) return;
    state->currentSkin = skin->name;
    state->SaveData();
    PlayHappy();
    ChoseButton();
}

// Expects the price to be taken already and the state to be alive, as it is used without a test.
// The save here therefore holds the lower balance together with the new skin.
void SkinShopManager::Bought(const Skin& skin) {
    progress::MainManager& state = *mainManager.Get();
    state.availableSkins->push_back(skin.name);
    state.currentSkin = skin.name;
    state.SaveData();
    PlayHappy();
    ChoseButton();
}

void SkinShopManager::BuyForCoins() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    const Skin* skin = currentSkin();
    if (state == nullptr || skin == nullptr) return;
    if (skin->costDiamonds > 0) {
        // Its price is in diamonds: a coin price of 0 must not make it free.
        engine::Log("SkinShopManager: \"" + skin->name + "\" is sold for diamonds only");
        return;
    }
    if (!CanPay(state->stars, skin->costCoins)) return;
    // Reported before the price is taken, so the analytics call gets the balance the player had
    // when buying.
    services::analytics::SkinPurchase(state->stars, skin->name);
    // CanPay has passed, so the price fits: 120 stars less a price of 100 leave 20.
    state->stars = core::Utils::AddSaturated(state->stars, -skin->costCoins);
    Bought(*skin);
}

void SkinShopManager::BuyForDiamonds() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    const Skin* skin = currentSkin();
    if (state == nullptr || skin == nullptr) return;
    // The mirror of the test in BuyForCoins, so a skin can be bought in just one of the two
    // currencies.
    if (skin->costDiamonds <= 0) {
        engine::Log("SkinShopManager: \"" + skin->name + "\" is sold for coins only");
        return;
    }
    if (!CanPay(state->diamonds, skin->costDiamonds)) return;
    state->diamonds = core::Utils::AddSaturated(state->diamonds, -skin->costDiamonds);
    Bought(*skin);
}

void SkinShopManager::Handles(engine::HandleVisitor& map) {
    ShopPopup::Handles(map);
    map(sprite);
    map(skinItemnTemplate);
    map(moneyBtn);
    map(choseBtn);
    map(successBtn);
    map(TMPcoinsPrice);
    map(TMPtotalSkins);
    map(coinsButton);
    map(diamondsButton);
    map(TMPdiamondsPrice);
    map(TMPname);
    map(activeButton);
}

}  // namespace shop

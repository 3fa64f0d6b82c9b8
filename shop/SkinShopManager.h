#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/anim/Skeleton.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/engine/Sequence.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "shop/ShopPopup.h"

namespace shop {

// The skin shop: one skin at a time on the character's animated preview, paged in a ring, with
// the one action that fits it: the worn mark, wear, or buy.
class SkinShopManager : public engine::ComponentOf<SkinShopManager, ShopPopup> {
  public:
    struct Skin {
        std::int32_t costDiamonds = 0;
        std::int32_t costCoins = 0;
        std::int32_t costAd = 0;  // declared; unused
        std::string name;         // the key in the saved skins and the figure's skin
    };

    engine::Handle<anim::Skeleton> sprite;
    std::vector<Skin> skins;
    float lastEnergy = 0.f;                                 // declared; unused
    engine::Handle<engine::SceneObject> skinItemnTemplate;  // declared; unused
    std::int32_t skinIndex = 0;
    engine::Handle<engine::SceneObject> moneyBtn;
    engine::Handle<engine::SceneObject> choseBtn;
    engine::Handle<engine::SceneObject> successBtn;
    engine::Handle<uikit::Label> TMPcoinsPrice;
    engine::Handle<uikit::Label> TMPtotalSkins;
    // The buy panel's two buttons: a skin is priced in diamonds when it has a diamond price,
    // otherwise in coins, and only its own currency's button shows.
    engine::Handle<engine::SceneObject> coinsButton;
    engine::Handle<engine::SceneObject> diamondsButton;
    engine::Handle<uikit::Label> TMPdiamondsPrice;
    // The skin's localized name ("skin_" + its name).
    engine::Handle<text::LocalizationBinding> TMPname;

    // The entry on show.
    const Skin* currentSkin() const;

    void ChoseSkin();
    void BuyForDiamonds();
    void BuyForCoins();
    void ChangeLeft();
    void ChangeRight();

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void Enabled() override;

  private:
    void ShowOnPreview();
    void UpdateLabels();
    void ChoseButton();
    void Bought(const Skin& skin);
    void PlayHappy();
    engine::Sequence BackToIdle();

    engine::Handle<engine::SceneObject> activeButton;
};

}  // namespace shop

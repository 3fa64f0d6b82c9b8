#pragma once

#include <cstdint>

#include "host/uikit/Button.h"
#include "shop/ShopPopup.h"

namespace run {
class LevelManager;
}

namespace shop {

// The energy shop popup: a full refill for diamonds, close, or close and play.
class EnergyShop : public engine::ComponentOf<EnergyShop, ShopPopup> {
  public:
    std::int32_t priceForFull = 5;
    float priceForEndless = 0.f;  // declared; unused
    // The refill button: greyed while the bar is full, when a refill could only cost.
    engine::Handle<uikit::Button> refillButton;

    // The refill button (spelled so).
    void ButFullEnergy();
    // `isGameLevel`: load the game on the way out.
    void CloseShop(bool isGameLevel);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Frame() override;
    void FindParts() override;

  private:
    engine::Handle<run::LevelManager> levelManager;
};

}  // namespace shop

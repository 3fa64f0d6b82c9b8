#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {
class MainManager;
}

namespace shop {

class DiamondsShop;

// The free-reward button: the claim button once the cool-down has run out, its countdown
// before. Nothing can be claimed before the saved time is known.
class FreeDiamond : public engine::ComponentOf<FreeDiamond> {
  public:
    float timeToNextCoins = 1800.f;
    engine::Handle<engine::SceneObject> getFree;
    engine::Handle<engine::SceneObject> timer;
    engine::Handle<uikit::Label> TMPTimer;
    float timeLeft = 0.f;

    // The claim button.
    void GetCoins();
    bool isActive() const { return isActive_; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    void Show(engine::Handle<engine::SceneObject>& object, bool shown);

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<DiamondsShop> diamondsShop;
    bool isActive_ = false;
    bool isLoaded_ = false;
    std::optional<std::int64_t> shownSeconds_;
};

}  // namespace shop

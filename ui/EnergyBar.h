#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"

namespace progress {
class EnergyTimer;
class MainManager;
}  // namespace progress

namespace ui {

// The energy bar and its "n/max" count.
class EnergyBar : public engine::ComponentOf<EnergyBar> {
  public:
    engine::Handle<uikit::Slider> slider;
    engine::Handle<uikit::Label> TMP;
    // Optional: a second view of the scene's energy countdown, beside this bar.
    engine::Handle<engine::SceneObject> timer;
    engine::Handle<uikit::Label> TMPtimer;

    void RemapReferences(engine::Remapper& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    void ShowCountdown();

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<progress::EnergyTimer> energyTimer;
    std::optional<std::int64_t> shown_;
    std::optional<std::int64_t> shownTimer_;
};

}  // namespace ui

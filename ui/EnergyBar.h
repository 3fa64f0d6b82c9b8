#pragma once

#include <climits>
#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"

namespace progress {
class EnergyTimer;
class MainManager;
}  // namespace progress

namespace ui {

// The energy bar and its "n/max" count; a full bar that says so in words while energy is
// endless, since a count that never moves tells the player nothing.
class EnergyBar : public engine::ComponentOf<EnergyBar> {
  public:
    // What the count reads while energy is endless and the bar has no room for words.
    static constexpr const char* kEndlessSign = "\xE2\x88\x9E";  // the infinity sign in UTF-8

    engine::Handle<uikit::Slider> slider;
    engine::Handle<uikit::Label> TMP;
    // Optional: a second view of the scene's energy countdown, beside this bar.
    engine::Handle<engine::SceneObject> timer;
    engine::Handle<uikit::Label> TMPtimer;
    // Optional: says in words in `TMP` that energy is endless (no entry while the count shows).
    engine::Handle<text::LocalizationBinding> endless;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    void ShowCountdown();

    static constexpr std::int64_t kEndlessKey = INT64_MIN;

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<progress::EnergyTimer> energyTimer;
    std::optional<std::int64_t> shown_;
    std::optional<std::int64_t> shownTimer_;
};

}  // namespace ui

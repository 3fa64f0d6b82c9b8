#pragma once

#include <cstdint>
#include <optional>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"

namespace progress {
class MainManager;
}
namespace run {
class GameFlowManager;
}

namespace ui {

// The in-run bar that fills as the score closes on the best score, and leaves once, the moment
// the run reaches it.
class GoalBar : public engine::ComponentOf<GoalBar> {
  public:
    engine::Handle<uikit::Slider> slider;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<uikit::Label> TMPbest;
    engine::Handle<anim::Animator> animator;
    bool isBeaten = false;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    std::optional<std::int32_t> shownBest_;
};

}  // namespace ui

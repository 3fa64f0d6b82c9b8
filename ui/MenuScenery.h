#pragma once

#include <string>
#include <vector>

#include "host/anim/Skeleton.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace progress {
class MainManager;
}

namespace ui {

// What keeps the main menu alive behind its buttons: the character idling on the lawn in the
// skin it wears, leaves drifting down across the view, plants and trees swaying in the breeze and
// the sun glowing. It
// only moves what the content placed, so a menu frame costs no more than a few sprites.
class MenuScenery : public engine::ComponentOf<MenuScenery> {
  public:
    struct Drifter {
        engine::Handle<engine::SceneObject> leaf;
        float fallSpeed = 0.8f;  // units a second
        float swayWidth = 0.6f;  // units either side
        float swayRate = 0.9f;   // radians a second
        float spinRate = 40.f;   // degrees a second
        float baseX = 0.f;
        float phase = 0.f;
    };
    struct Swayer {
        engine::Handle<engine::SceneObject> plant;
        float degrees = 3.f;
        float rate = 1.3f;
        float phase = 0.f;
        float pulse = 0.f;  // how much it swells and shrinks, as a share of its size
    };

    engine::Handle<anim::Skeleton> figure;
    std::vector<Drifter> leaves;
    std::vector<Swayer> plants;
    float top = 10.2f;  // a leaf that falls below `bottom` comes back in above `top`
    float bottom = -10.2f;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    void WearCurrentSkin(anim::Skeleton& hero);

    float time_ = 0.f;
    std::string skinTried_;
};

}  // namespace ui

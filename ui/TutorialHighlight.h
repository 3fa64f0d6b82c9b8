#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace ui {

// Keeps an interface element centred over the character, sized to a stretch of the world
// around it, so the tutorial's spotlight and its hand stay on the hero however the camera
// stands. Follows on every frame, paused or not, while something inside it is shown.
class TutorialHighlight : public engine::ComponentOf<TutorialHighlight> {
  public:
    // What to follow; the character when left empty.
    engine::Handle<engine::SceneObject> target;
    // The width and height of the element, in world units.
    float worldSize = 4.f;
    // Where on the target the centre sits, in world units (the figure stands above its feet).
    engine::Vec2 worldOffset;

    void Handles(engine::HandleVisitor& map) override { map(target); }

    // Places the element now.
    void Follow();

  protected:
    void FirstFrame() override;
    void Frame() override;
};

}  // namespace ui

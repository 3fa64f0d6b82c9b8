#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Slider.h"

namespace shop {

// A bar of how many quests of the set are passed, filled when it first shows.
class QuestsProgress : public engine::ComponentOf<QuestsProgress> {
  public:
    engine::Handle<uikit::Slider> slider;

    void Handles(engine::HandleVisitor& map) override { map(slider); }

  protected:
    void FirstFrame() override;
};

}  // namespace shop

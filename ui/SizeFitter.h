#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/RectTransform.h"

namespace ui {

// Keeps its box the size of one of its children.
class SizeFitter : public engine::ComponentOf<SizeFitter> {
  public:
    engine::Handle<uikit::RectTransform> childTransform;

    void Handles(engine::HandleVisitor& map) override {
        map(childTransform);
        map(rectTransform);
    }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    engine::Handle<uikit::RectTransform> rectTransform;
};

}  // namespace ui

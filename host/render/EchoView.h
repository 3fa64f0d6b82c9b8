#pragma once

#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/render/Drawable.h"
#include "host/render/SpriteView.h"

namespace render {

// Draws the pictures of other sprite views again, faded, on this drawable's layer: a figure
// covered by what stands in front of it still shows through, and what covers it stays in view.
// Over the figure's own uncovered pictures the faded copy changes nothing.
class EchoView : public engine::ComponentOf<EchoView, Drawable> {
  public:
    std::vector<engine::Handle<SpriteView>> sources;
    float alpha = 0.4f;

    void AppendTo(DrawList& list, const DrawContext& context) const override;

    void Handles(engine::HandleVisitor& map) override {
        for (auto& s : sources) map(s);
    }
};

}  // namespace render

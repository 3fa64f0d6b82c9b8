#pragma once

#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/render/Drawable.h"
#include "host/render/SpriteView.h"

namespace render {

// Draws a solid rim around the pictures of other sprite views: their silhouettes in one colour,
// spread out by `width` world units and drawn just behind them. The rim follows whatever the
// pictures do (skins, flips, animation), since it is drawn from the same sprite items.
class OutlineView : public engine::ComponentOf<OutlineView, Drawable> {
  public:
    std::vector<engine::Handle<SpriteView>> sources;
    Color color = Color::Hex(0x14100c);
    float width = 0.06f;

    void AppendTo(DrawList& list, const DrawContext& context) const override;

    void Handles(engine::HandleVisitor& map) override {
        for (auto& s : sources) map(s);
    }
};

}  // namespace render

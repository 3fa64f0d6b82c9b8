#pragma once

#include <string>

#include "host/render/Drawable.h"

namespace render {

// Text placed in the world, such as a score popping up over a tile; drawn where its object
// appears (Appearance offset, scale, alpha and tint included; text is not turned).
class LabelView : public engine::ComponentOf<LabelView, Drawable> {
  public:
    std::string text;
    float fontSize = 0.5f;  // world units
    Color color;
    Vec2 box;  // world units; zero width: no wrapping, aligned about the object
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;

    void AppendTo(DrawList& list, const DrawContext& context) const override;
};

}  // namespace render

#pragma once

#include <string>
#include <string_view>

#include "host/render/Drawable.h"

namespace render {

// Shows an SVG sprite at its object's position, rotation and scale.
class SpriteView : public engine::ComponentOf<SpriteView, Drawable> {
  public:
    Color color;  // tint
    float alpha = 1;
    bool flipX = false;
    bool flipY = false;
    Vec2 pivot{0.5f, 0.5f};

    SpriteView() = default;
    explicit SpriteView(std::string_view spriteName) { SetSprite(spriteName); }

    // A name under content/art/, with or without ".svg"; empty shows nothing.
    void SetSprite(std::string_view spriteName);
    const std::string& spriteName() const { return name; }
    SpriteId sprite() const { return id; }

    // Width and height in world units at scale 1: the explicit size, else the file's own.
    Vec2 Size() const;
    void SetSize(Vec2 worldSize) { size = worldSize; }

    void AppendTo(DrawList& list, const DrawContext& context) const override;

  private:
    std::string name;
    SpriteId id = kNoSprite;
    Vec2 size;  // zero: the file's own size
};

}  // namespace render

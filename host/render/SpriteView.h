#pragma once

#include <string>
#include <string_view>

#include "host/render/Drawable.h"

namespace render {

// Shows an SVG sprite where its object appears: its transform with every Appearance from the
// root down composed in (animators and skeletons move, fade, tint and reskin it there). A skin's
// sprite override is drawn instead of the sprite's own, at the explicit size or its file's.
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
    const std::string& spriteName() const;
    SpriteId sprite() const { return id; }

    // Width and height in world units at scale 1: the explicit size, else the file's own.
    Vec2 Size() const;
    void SetSize(Vec2 worldSize) { size = worldSize; }

    void AppendTo(DrawList& list, const DrawContext& context) const override;

  private:
    Vec2 SizeOf(SpriteId shown) const;
    SpriteId OverrideId(const std::string& overrideName) const;

    SpriteId id = kNoSprite;  // the name is the library's: a change of look copies nothing
    Vec2 size;                // zero: the file's own size
    // The last skin override drawn, and the sprite library's generation when it was looked up.
    mutable SpriteId shownOverrideId = kNoSprite;
    mutable unsigned shownOverrideGeneration = 0;
};

}  // namespace render

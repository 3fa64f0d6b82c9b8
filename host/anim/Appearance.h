#pragma once

#include <string>

#include "host/engine/Color.h"
#include "host/engine/Component.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace anim {

// How an object looks on top of its transform: what animators and skeletons write, and what
// drawing reads. Motion layers over the transform instead of overwriting it, so the game can
// place an object while an animation bobs, fades or squashes it.
//
// For a world sprite: drawn at VisualOf(object) (below). For an interface element: the offset is
// in canvas units and the scale and rotation turn about the element's pivot. In both, alpha and
// tint multiply the object's own colour, and alpha carries down to the children.
class Appearance final : public engine::ComponentOf<Appearance> {
  public:
    Appearance() : ComponentOf<Appearance>(Kind::Appearance) {}

    // Motion (animators and skeletons write these).
    engine::Vec2 offset;
    engine::Vec2 scale{1.f, 1.f};
    float rotation = 0.f;  // degrees, counter-clockwise
    float alpha = 1.f;
    // Look (skins write these).
    engine::Color tint;
    std::string sprite;  // when not empty, drawn instead of the object's own sprite

    void ResetMotion() {
        offset = {};
        scale = {1.f, 1.f};
        rotation = 0.f;
        alpha = 1.f;
    }

    // The object's Appearance, added when it has none.
    static Appearance& Ensure(engine::SceneObject& object);
    // The object's Appearance or null; cheaper than GetComponent, since drawing asks for every
    // object and its ancestors each frame.
    static const Appearance* Of(const engine::SceneObject& object);
};

// What a drawing component needs of an object, with every Appearance from the root down applied.
struct Visual {
    engine::Affine matrix;  // local to world, appearance included
    engine::Vec2 position;  // where the object's origin lands
    float rotation = 0.f;   // degrees
    engine::Vec2 scale{1.f, 1.f};
    float alpha = 1.f;                    // product of the object's and its ancestors' alpha
    engine::Color tint;                   // the object's own tint (not inherited)
    const std::string* sprite = nullptr;  // the object's override, or null
};

Visual VisualOf(const engine::SceneObject& object);
// The product of the alpha of the object and its ancestors.
float InheritedAlpha(const engine::SceneObject& object);
// The local matrix of an Appearance alone (offset, then rotation, then scale).
engine::Affine AppearanceMatrix(const Appearance& appearance);

}  // namespace anim

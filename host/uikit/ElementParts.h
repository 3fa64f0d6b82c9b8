#pragma once

#include <cstddef>

namespace anim {
class Appearance;
}
namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace uikit {

class Canvas;
class Control;
class Graphic;
class LayoutGroup;
class RectSizeListener;
class RectTransform;
class ScrollSnap;
class Slider;

// What an interface object carries, found once so that the per-frame walks need no type
// casts. Components are never taken off an object, so the list holds for as long as the
// object's component count stays the same.
struct ElementParts {
    static constexpr size_t kMax = 4;

    size_t componentCount = static_cast<size_t>(-1);
    RectTransform* rect = nullptr;
    anim::Appearance* appearance = nullptr;
    Control* control = nullptr;
    ScrollSnap* scroll = nullptr;
    Slider* slider = nullptr;
    LayoutGroup* group = nullptr;
    Canvas* canvas = nullptr;
    Graphic* graphics[kMax] = {};
    size_t graphicCount = 0;
    engine::Component* listenerComponents[kMax] = {};
    RectSizeListener* listeners[kMax] = {};
    size_t listenerCount = 0;

    void Fill(const engine::SceneObject& object);
};

// Finds the parts of every element under `root`, shown or not, so that a panel first shown in
// the middle of a run makes nothing then.
void PrepareParts(const engine::SceneObject& root);

// The parts of `object`: kept on its RectTransform, else on the object itself (`scratch` is
// no longer needed and left untouched).
const ElementParts& PartsOf(const engine::SceneObject& object, ElementParts& scratch);

}  // namespace uikit

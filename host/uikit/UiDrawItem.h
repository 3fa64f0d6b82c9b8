#pragma once

#include <string_view>
#include <vector>

#include "host/engine/Color.h"
#include "host/engine/Math.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Rect.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace uikit {

class Canvas;

// One thing the interface shows, resolved for this frame, as plain data for the renderer.
// Positions and sizes are screen pixels, y up. The views point into the element's own strings
// and stay valid until the element changes: draw them in the frame they were collected.
struct UiDrawItem {
    enum class Kind : uint8_t { Image, Label };
    Kind kind = Kind::Image;

    engine::Vec2 centre;   // of the box
    engine::Vec2 size;     // of the box, before rotation (never negative)
    float rotation = 0.f;  // degrees, counter-clockwise, about the centre
    bool flipX = false;    // a negative scale mirrors the picture
    bool flipY = false;
    Rect bounds;          // the rotated box's bounding box
    engine::Color color;  // the element's colour and tint, alpha times the inherited alpha
    bool clipped = false;
    Rect clip;  // draw only inside this, when clipped

    // Image.
    std::string_view sprite;  // "" draws a plain rectangle of `color`
    Image::Fill fill = Image::Fill::None;
    float fillAmount = 1.f;
    bool preserveAspect = false;

    // Label.
    std::string_view text;
    std::string_view font;
    float fontSize = 0.f;  // pixels
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;

    int canvasOrder = 0;      // the canvas's sort order
    float canvasScale = 1.f;  // pixels per canvas unit, to go back to canvas units
    const engine::SceneObject* source = nullptr;
};

// Appends what a canvas shows, in drawing order (parents before children, siblings in order;
// an object's image before its label). Runs the layout pass first.
void CollectDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out);
// Every active root canvas, lowest sort order first.
void CollectDrawItems(engine::Engine& engine, std::vector<UiDrawItem>& out);

}  // namespace uikit

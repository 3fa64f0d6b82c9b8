/*
 * Scales a canvas to the screen and has touches dispatched once a frame for all canvases.
 */
#include "host/uikit/Canvas.h"

#include <algorithm>
#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/UiInput.h"

namespace uikit {

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    // A reference side of zero or less counts as scale 1, avoiding the division.
    const float sx = referenceResolution.x > 0.f ? w / referenceResolution.x : 1.f;
    const float sy = referenceResolution.y > 0.f ? h / referenceResolution.y : 1.f;
    switch (scaleMode) {
        case ScaleMode::MatchWidth:
            return sx;
        case ScaleMode::MatchHeight:
            return sy;
        case ScaleMode::FitInside:
            break;
    }
    return std::min(sx, sy);
}

// The screen in canvas units: a 1080 x 1920 reference on a 1080 x 2400 screen fits inside at
// min(1, 1.25) = 1, giving 1080 x 2400.
engine::Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(engine().screenWidth()) / s,
            static_cast<float>(engine().screenHeight()) / s};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const engine::SceneObject* p = object().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::FirstFrame() {
    PrepareParts(object());
}

void Canvas::Frame() {
    // The first canvas to reach its frame step routes the touches for all of them, in their
    // order; the others see it done.
    const uint64_t frame = engine().time().frameCount();
    if (routedFrame_ == frame) return;
    static thread_local std::vector<Canvas*> all;
    engine().FindAll(all, true);
    // Marked before dispatching, so the other canvases return early this frame.
    for (Canvas* c : all) c->routedFrame_ = frame;
    UiInput::Dispatch(engine());
}

}  // namespace uikit

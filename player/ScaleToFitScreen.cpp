/*
 * Scales each axis of the sprite on its own, so its proportions may change to match the view.
 */
#include "player/ScaleToFitScreen.h"

#include "host/engine/Engine.h"

namespace player {

void ScaleToFitScreen::FirstFrame() {
    sr = object().GetComponent<render::SpriteView>();
    const render::SpriteView* sprite = sr.Get();
    const engine::Camera* cam = engine().mainCamera();
    if (sprite == nullptr || cam == nullptr) return;
    const float screenH = static_cast<float>(engine().screenHeight());
    const float screenW = static_cast<float>(engine().screenWidth());
    const render::Vec2 size = sprite->Size();
    if (screenH <= 0.f || size.x <= 0.f || size.y <= 0.f) return;
    const float viewHeight = 2.f * cam->size;
    // For camera size 5 on a 1000 by 2000 screen the view is 5 by 10, and a 5 by 5 sprite gets
    // scale (1, 2, 1).
    const float viewWidth = viewHeight / screenH * screenW;
    object().localScale = {viewWidth / size.x, viewHeight / size.y, 1.f};
}

}  // namespace player

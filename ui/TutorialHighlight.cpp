/*
 * Projects a square of the world around the target onto the screen, then converts it into the
 * parent's layout space to place and size this element. The first frame places it unconditionally;
 * later frames do so only while a direct child is active. If the target, camera or either
 * rectangle is missing, the element stays where it was.
 */
#include "ui/TutorialHighlight.h"

#include "host/engine/Engine.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"

namespace ui {

void TutorialHighlight::FirstFrame() {
    if (target.empty())
        if (player::Player* hero = engine().Find<player::Player>()) target = &hero->object();
    Follow();
}

void TutorialHighlight::Frame() {
    for (size_t i = 0; i < object().childCount(); ++i)
        if (object().child(i).activeSelf()) {
            Follow();
            return;
        }
}

void TutorialHighlight::Follow() {
    const engine::SceneObject* followed = target.Get();
    const engine::Camera* camera = engine().mainCamera();
    auto* rect = object().GetComponent<uikit::RectTransform>();
    const engine::SceneObject* parent = object().parent();
    const auto* parentRect = parent ? parent->GetComponent<uikit::RectTransform>() : nullptr;
    if (!followed || !camera || !rect || !parentRect) return;

    const engine::Vec3 at = followed->position();
    const engine::Vec3 centre{at.x + worldOffset.x, at.y + worldOffset.y, 0.f};
    const engine::Vec2 screen = camera->WorldToScreen(centre);
    // The size is measured as a sideways step of worldSize, so camera zoom is taken into account.
    const engine::Vec2 across =
        camera->WorldToScreen({centre.x + worldSize, centre.y, 0.f}) - screen;
    // From screen pixels into the parent's layout space, where anchors and sizes live.
    const engine::Affine toParent = parentRect->screenMatrix().Inverse();
    const engine::Vec2 local = toParent.Apply(screen);
    const float side = toParent.ApplyVector(across).Length();
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->pivot = {0.5f, 0.5f};
    // With both anchors at the parent's minimum corner, the position counts from there: a local
    // point of 0, 0 in a parent whose minimum is -540, -960 gives 540, 960.
    rect->anchoredPosition = local - parentRect->rect().min;
    rect->sizeDelta = {side, side};
}

}  // namespace ui

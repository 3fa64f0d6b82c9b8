/*
 * Turns UnitsSize into a camera size and caches the view's dimensions and nine points; they
 * describe the camera's place at the last ComputeResolution call, not its current one.
 */
#include "player/CameraViewportHandler.h"

#include "host/engine/SceneObject.h"

namespace player {

void CameraViewportHandler::Created() {
    camera = object().GetComponent<engine::Camera>();
    Instance = this;
    ComputeResolution();
}

void CameraViewportHandler::Destroyed() {
    if (Instance.Get() == this) Instance.Reset();
}

void CameraViewportHandler::ComputeResolution() {
    engine::Camera* cam = camera.Get();
    if (cam == nullptr) return;
    const float aspect = cam->aspect();
    // With UnitsSize 13 and aspect 0.5, Portrait gives size 6.5 and a 6.5 by 13 view; Landscape
    // gives size 13 and a 13 by 26 view.
    if (constraint == Constraint::Portrait)
        cam->size = UnitsSize * 0.5f;
    else
        cam->size = (1.f / aspect) * UnitsSize * 0.5f;

    _height = 2.f * cam->size;
    _width = _height * aspect;

    const engine::Vec3 p = object().position();
    const float x = p.x, y = p.y, w = _width, h = _height;
    _bl = {x - w / 2, y - h / 2, 0};
    _bc = {x, y - h / 2, 0};
    _br = {x + w / 2, y - h / 2, 0};
    _ml = {x - w / 2, y, 0};
    _mc = {x, y, 0};
    _mr = {x + w / 2, y, 0};
    _tl = {x - w / 2, y + h / 2, 0};
    _tc = {x, y + h / 2, 0};
    _tr = {x + w / 2, y + h / 2, 0};
}

}  // namespace player

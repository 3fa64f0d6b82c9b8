#pragma once

#include "host/engine/Camera.h"
#include "host/engine/Color.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace player {

// Fits the camera to a fixed number of world units across one dimension of the screen,
// whatever its aspect, and keeps the view's size and its nine anchor points.
class CameraViewportHandler : public engine::ComponentOf<CameraViewportHandler> {
  public:
    enum class Constraint { Landscape = 0, Portrait = 1 };

    // The handler created last.
    static inline engine::Handle<CameraViewportHandler> Instance;

    engine::Color wireColor{1.f, 1.f, 1.f, 1.f};  // for editing tools only
    float UnitsSize = 1.f;
    Constraint constraint = Constraint::Portrait;
    engine::Handle<engine::Camera> camera;
    bool executeInUpdate = false;  // not read while the game runs

    void ComputeResolution();

    float Width() const { return _width; }
    float Height() const { return _height; }
    engine::Vec3 BottomLeft() const { return _bl; }
    engine::Vec3 BottomCenter() const { return _bc; }
    engine::Vec3 BottomRight() const { return _br; }
    engine::Vec3 MiddleLeft() const { return _ml; }
    engine::Vec3 MiddleCenter() const { return _mc; }
    engine::Vec3 MiddleRight() const { return _mr; }
    engine::Vec3 TopLeft() const { return _tl; }
    engine::Vec3 TopCenter() const { return _tc; }
    engine::Vec3 TopRight() const { return _tr; }

  protected:
    void Created() override;
    void Destroyed() override;

  private:
    float _width = 0.f;
    float _height = 0.f;
    engine::Vec3 _bl, _bc, _br, _ml, _mc, _mr, _tl, _tc, _tr;
};

}  // namespace player

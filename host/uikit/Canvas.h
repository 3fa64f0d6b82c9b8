#pragma once

#include <cstdint>

#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace uikit {

// The root of an interface: its subtree is laid out in canvas units against a reference
// resolution (1080 x 1920, portrait) and scaled to the screen so that the reference fits, the
// shorter side deciding. Canvases with a higher `sortOrder` draw over and take touches before
// lower ones. A canvas inside another canvas's subtree is an ordinary part of that one.
class Canvas : public engine::ComponentOf<Canvas> {
  public:
    enum class ScaleMode { FitInside, MatchWidth, MatchHeight };

    Canvas() : ComponentOf<Canvas>(Kind::Canvas) {}

    engine::Vec2 referenceResolution{1080.f, 1920.f};
    ScaleMode scaleMode = ScaleMode::FitInside;
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The whole screen in canvas units.
    engine::Vec2 size() const;
    bool isRootCanvas() const;

    // Before the game's components, so a touch the interface takes is marked before anyone
    // reads it.
    static constexpr int kExecutionOrder = -1000;
    int ExecutionOrder() const override { return kExecutionOrder; }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    uint64_t routedFrame_ = 0;
};

}  // namespace uikit

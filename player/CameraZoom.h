#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}

namespace player {

class CameraViewportHandler;

// The first run after the game starts opens close in and widens once the character has
// greeted the player.
class CameraZoom : public engine::ComponentOf<CameraZoom> {
  public:
    static constexpr float kCloseUnits = 9.f;
    static constexpr float kWideUnits = 13.f;
    static constexpr float kUnitsPerSecond = 20.f;
    static constexpr float kPauseSeconds = 1.4f;

    engine::Handle<CameraViewportHandler> cameraHandler;
    engine::Handle<progress::MainManager> mainManager;
    bool isZooming = false;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    engine::Sequence StartZoomAfterPause();
};

}  // namespace player

/*
 * Widens the view on a first run by changing the viewport handler's UnitsSize and having it
 * recompute after each change. The sequence only raises isZooming after the pause; the frame step
 * does the widening and lowers the flag when it is done.
 */
#include "player/CameraZoom.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/Motion.h"
#include "player/CameraViewportHandler.h"
#include "progress/MainManager.h"

namespace player {

void CameraZoom::FirstFrame() {
    isZooming = false;
    mainManager = engine().Find<progress::MainManager>();
    const progress::MainManager* state = mainManager.Get();
    CameraViewportHandler* handler = cameraHandler.Get();
    if (state == nullptr || handler == nullptr || !state->isFirstRun) return;
    // A calmer screen opens wide at once rather than swinging out.
    if (engine::ReducedMotion()) {
        handler->UnitsSize = kWideUnits;
        handler->ComputeResolution();
        return;
    }
    engine::LogDebug("ISFIRSTRUNZOOMMING");
    handler->UnitsSize = kCloseUnits;
    handler->ComputeResolution();
    StartSequence(StartZoomAfterPause());
}

engine::Sequence CameraZoom::StartZoomAfterPause() {
    co_await engine::Wait(kPauseSeconds);
    isZooming = true;
}

void CameraZoom::Frame() {
    if (!isZooming) return;
    CameraViewportHandler* handler = cameraHandler.Get();
    if (handler == nullptr) return;
    if (handler->UnitsSize < kWideUnits) {
        // Going from 9 to 13 units at 20 per second takes 0.2 seconds. The last step may pass 13;
        // the next frame then sets exactly 13.
        handler->UnitsSize += engine().time().frameDelta() * kUnitsPerSecond;
    } else {
        handler->UnitsSize = kWideUnits;
        isZooming = false;
    }
    handler->ComputeResolution();
}

}  // namespace player

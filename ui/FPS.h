#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace ui {

// The frame rate, smoothed, and the memory the process holds (resident) and has taken from
// the heap, for a developer watching the game. F3 shows or hides the overlay.
class FPS : public engine::ComponentOf<FPS> {
  public:
    engine::Handle<uikit::Label> fpsText;
    engine::Handle<uikit::Label> reservedMemoryText;   // megabytes resident
    engine::Handle<uikit::Label> allocatedMemoryText;  // megabytes on the heap
    engine::Handle<uikit::Label> cloudDebugText;       // the cloud copy's last synchronisation
    engine::Handle<engine::SceneObject> overlay;       // what F3 shows and hides
    float deltaTime = 0.f;

    // The rate shown for the current smoothed frame time.
    static std::int32_t Rate(float smoothedDelta);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Frame() override;

  private:
    std::optional<std::int32_t> shownFps_;
    std::optional<std::int32_t> shownReserved_;
    std::optional<std::int32_t> shownAllocated_;
    int shownCloud_ = -1;
};

}  // namespace ui

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/engine/Engine.h"
#include "host/platform/InputScript.h"

namespace platform {

// Plays the engine on a virtual clock: every frame is exactly `frameTime` long, so a seed and
// a script replay a run to the bit, far faster than real time.
class HeadlessRunner {
  public:
    struct Settings {
        double frameTime = 1.0 / 60.0;
        uint64_t frames = 600;  // 0: until the stop test says so
        int screenWidth = 1080;
        int screenHeight = 1920;
    };

    HeadlessRunner(engine::Engine& engine, Settings settings)
        : engine_(engine), settings_(settings) {}

    // Runs frames; `beforeFrame` (optional) may feed input and return false to stop.
    uint64_t Run(InputScript* script, const std::function<bool(uint64_t frame)>& beforeFrame = {});

    // A fingerprint of where every active object stands, to compare two runs.
    static uint64_t Fingerprint(const engine::Engine& engine);

  private:
    engine::Engine& engine_;
    Settings settings_;
};

}  // namespace platform

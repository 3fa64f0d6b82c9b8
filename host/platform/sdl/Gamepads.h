#pragma once

#include <vector>

#include "host/engine/Input.h"

struct _SDL_GameController;
union SDL_Event;

namespace platform {

// SDL's game controllers as the engine's pad input: opened when plugged in, closed when pulled
// out, their D-pad, left stick, A, B and Start passed on by the id SDL gives each pad. Any pad
// SDL knows a mapping for works the same way (the layout is the standard pad's).
class Gamepads {
  public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's controller support; false (with one log line) when there is none.
    bool Start();
    // Takes a controller event (added, removed, button, axis); false for any other event.
    bool HandleEvent(const SDL_Event& event, engine::Input& input);
    int openCount() const { return static_cast<int>(open_.size()); }

    // SDL's stick range as the engine's [-1, 1], y turned to point up.
    static float AxisValue(int raw, bool vertical);

  private:
    struct Open {
        int id;
        _SDL_GameController* controller;
    };
    std::vector<Open> open_;
    bool started_ = false;
};

}  // namespace platform

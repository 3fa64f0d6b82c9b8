#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {

class MainManager;

// Refills energy one step every `timeToNextEnergy` seconds while it is below the ceiling, also
// for the time the game was closed (caught up when the scene starts), and shows the countdown.
class EnergyTimer : public engine::ComponentOf<EnergyTimer> {
  public:
    float timeToNextEnergy = 300.f;
    bool timerIsRunning = false;
    engine::Handle<uikit::Label> TMP;
    // The countdown's object, shown while energy is below the ceiling.
    engine::Handle<engine::SceneObject> timer;

    float timeRemaining() const { return timeRemaining_; }
    // Whether the countdown is on show (energy below the ceiling).
    bool counting() const { return counting_; }

    // The countdown's text for `seconds` left ("m:ss", one second ahead: 300 shows 5:01) into
    // `out`; returns the whole seconds shown, so a caller rewrites its label only on a change.
    static std::int64_t FormatCountdown(float seconds, char (&out)[32]);
    // Writes the countdown into `label` when the whole seconds shown differ from `shown`.
    static void ShowCountdown(uikit::Label& label, float seconds,
                              std::optional<std::int64_t>& shown);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;

  private:
    float StepSeconds() const;
    // The refill steps of the time the game was closed.
    void CatchUp();
    void DisplayTime(float seconds);

    float timeRemaining_ = 0.f;
    bool counting_ = false;
    bool caughtUp_ = false;
    engine::Handle<MainManager> mainManager;
    std::optional<std::int64_t> shownSeconds_;
};

}  // namespace progress

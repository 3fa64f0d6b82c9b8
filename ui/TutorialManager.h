#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Events.h"
#include "host/engine/Engine.h"

namespace player {
class Player;
}
namespace progress {
class MainManager;
}
namespace run {
class GameFlowManager;
}

namespace ui {

// The first run's lessons: three times the game stops and an overlay asks for one swipe (up,
// then left, then right). The asked swipe ends the pause and the overlay; after the third the
// tutorial is saved as completed and this component's object goes away.
class TutorialManager : public engine::ComponentOf<TutorialManager> {
  public:
    // The spotlight that keeps the overlays over the character; it switches nothing here.
    engine::Handle<engine::SceneObject> hightlight;
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<progress::MainManager> mainManager;
    // The overlay of each step, indexed by the run's tutorial step.
    std::vector<engine::Handle<engine::SceneObject>> tutorials;
    // The overlay shown last.
    engine::Handle<engine::SceneObject> active;
    engine::Handle<player::Player> player;

    void OnSwipeEvent(core::SwipeEvent& evt);
    void OnNewPhaseEvent(core::NewPhaseEvent& evt);
    // Offers a direction to the current step.
    void OnInput(engine::Vec2 dir);

    // Seconds from the start of the run to the first overlay, and from an arrival to the next.
    static constexpr float kFirstDelay = 2.8f;
    static constexpr float kNextDelay = 0.3f;
    // Its hold on time while an overlay waits for its swipe.
    static constexpr std::string_view kHold = "lesson";

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;
    // Off the screen (or gone) in the middle of a lesson: time is not its to keep.
    void Disabled() override;
    void Destroyed() override;

  private:
    engine::Sequence TutorialFlow();
    bool Completed() const;
    void EndPause();

    bool subscribed_ = false;
};

}  // namespace ui

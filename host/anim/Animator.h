#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimatorDefinition.h"
#include "host/anim/Appearance.h"
#include "host/engine/Component.h"

namespace anim {

// Plays an AnimatorDefinition on its object: named booleans in, a current state out, and the
// state's clip written into the Appearance of the object (and of named descendants).
//
// Each frame it steps by the frame time (scaled) or, with `unscaledTime`, by real time, so an
// interface panel hidden while the game is paused still fades out. When its object is switched
// on again it starts over from the initial state and parameter values, keeping only the values
// set while it was off (so "set true, then activate" shows the panel, and a parameter left true
// before the panel was switched off does not replay the old ending).
class Animator : public engine::ComponentOf<Animator> {
  public:
    using StateListener = std::function<void(std::string_view state)>;

    bool unscaledTime = false;
    bool restartWhenEnabled = true;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorDefinition> definition);
    // Copies the definition, parameters and place in the state machine; not the listeners.
    Animator(const Animator& other);

    const std::shared_ptr<const AnimatorDefinition>& definition() const { return definition_; }
    // Starts over with the new definition.
    void SetDefinition(std::shared_ptr<const AnimatorDefinition> definition);

    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    bool HasParameter(std::string_view parameter) const;

    // The current state's name ("" without a definition).
    std::string_view currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    float stateTime() const { return stateTime_; }
    // The current state's clip has played to its end at least once.
    bool clipFinished() const;

    // Back to the initial state and parameter values, everything it moves back at rest. Shows
    // nothing new until the next step (use Advance(0) to show the initial state at once).
    void Restart();
    // Steps the state machine by `seconds` and writes the pose; Advance(0) takes the transitions
    // that hold now and shows the result at once.
    void Advance(float seconds);

    // Gives every part it moves (those there now) its Appearance at once. Otherwise the first
    // step adds them, which for an object first shown in the middle of a run means components
    // made then.
    void PrepareTargets();

    // Called each time a state begins (it has become the current state), with its name. Not
    // called by Restart. Returns an id for RemoveStateListener.
    int OnStateBegins(StateListener listener);
    void RemoveStateListener(int id);

  protected:
    void Enabled() override;
    void Disabled() override;
    void Frame() override;

  private:
    // One per track of the definition, every state's in turn: the part found for it, so a
    // frame follows a handle instead of matching names.
    struct Target {
        engine::Handle<Appearance> appearance;
        bool missingReported = false;
    };
    struct Listener {
        int id;
        StateListener call;
    };

    const AnimatorDefinition::State* State() const;
    void ResetParameters();
    void ReserveScratch();
    void Enter(int state, float carriedTime);
    void Apply();
    bool Holds(const AnimatorDefinition::Transition& t) const;
    // False when a listener started the animator over meanwhile.
    bool TakeTransitions();
    // The part that `track`, in `slot` of targets_, moves; null when there is none.
    Appearance* TargetFor(size_t slot, const Track& track) {
        if (slot < targets_.size())
            if (Appearance* a = targets_[slot].appearance.Get()) return a;
        return FindTarget(slot, track.target);
    }
    Appearance* FindTarget(size_t slot, const std::string& name);
    size_t FirstTrackOf(int state) const;
    void Notify(std::string_view state);

    std::shared_ptr<const AnimatorDefinition> definition_;
    std::vector<char> values_;
    std::vector<char> setWhileOff_;
    std::vector<char> keepScratch_;
    std::vector<char> keptScratch_;
    int state_ = 0;
    float stateTime_ = 0.f;
    std::vector<float> entryValues_;  // per track of the current state, for fromCurrent
    std::vector<Target> targets_;
    size_t firstTrack_ = 0;  // the current state's first slot in targets_
    std::vector<Listener> listeners_;
    std::vector<std::string> unknownReported_;
    int nextListener_ = 1;
    unsigned epoch_ = 0;  // moves on at every restart, so a step interrupted by one stops
    bool everEnabled_ = false;
    bool needsRestart_ = false;
};

}  // namespace anim

#include "host/anim/Animator.h"

#include <algorithm>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace anim {
namespace {

// Depth first: a match deep inside the first child wins over a direct child that comes later. The
// root itself is not tested; TargetFor handles it through the empty name.
engine::SceneObject* FindDescendant(engine::SceneObject& root, std::string_view name) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        engine::SceneObject& c = root.child(i);
        if (c.name == name) return &c;
        if (auto* found = FindDescendant(c, name)) return found;
    }
    return nullptr;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorDefinition> definition) {
    SetDefinition(std::move(definition));
}

Animator::Animator(const Animator& o)
    : ComponentOf<Animator>(o),
      unscaledTime(o.unscaledTime),
      restartWhenEnabled(o.restartWhenEnabled),
      definition_(o.definition_),
      values_(o.values_),
      setWhileOff_(o.setWhileOff_),
      state_(o.state_),
      stateTime_(o.stateTime_),
      entryValues_(o.entryValues_) {
    ReserveScratch();
    firstTrack_ = FirstTrackOf(state_);
}

void Animator::ReserveScratch() {
    // Room made now, when the animator is made or copied, not when it is first switched on in
    // the middle of a run.
    keepScratch_.reserve(values_.size());
    keptScratch_.reserve(values_.size());
    size_t tracks = 0, widest = 0;
    if (definition_)
        for (const auto& s : definition_->states) {
            tracks += s.clip.tracks.size();
            widest = std::max(widest, s.clip.tracks.size());
        }
    targets_.assign(tracks, Target{});
    entryValues_.reserve(widest);
}

size_t Animator::FirstTrackOf(int state) const {
    size_t first = 0;
    if (definition_)
        for (int i = 0; i < state && static_cast<size_t>(i) < definition_->states.size(); ++i)
            first += definition_->states[static_cast<size_t>(i)].clip.tracks.size();
    return first;
}

void Animator::SetDefinition(std::shared_ptr<const AnimatorDefinition> definition) {
    definition_ = std::move(definition);
    ResetParameters();
    state_ = 0;
    firstTrack_ = 0;
    stateTime_ = 0.f;
    entryValues_.clear();
    if (const auto* s = State()) entryValues_.assign(s->clip.tracks.size(), 0.f);
    ReserveScratch();
}

// Null without a definition or when it has no states; callers rely on this one check before using
// the state.
const AnimatorDefinition::State* Animator::State() const {
    if (!definition_ || state_ < 0 || static_cast<size_t>(state_) >= definition_->states.size())
        return nullptr;
    return &definition_->states[static_cast<size_t>(state_)];
}

// Both vectors run parallel to the definition's parameters, so a parameter's index is valid in
// each of them.
void Animator::ResetParameters() {
    values_.clear();
    setWhileOff_.clear();
    if (!definition_) return;
    for (const auto& p : definition_->parameters) values_.push_back(p.initial ? 1 : 0);
    setWhileOff_.assign(values_.size(), 0);
}

// Only stores the value; transitions see it at the next Advance. An unknown name is logged once
// per animator, so a call made every frame does not flood the log.
void Animator::SetBool(std::string_view parameter, bool value) {
    int p = definition_ ? definition_->FindParameter(parameter) : -1;
    if (p < 0) {
        if (std::find(unknownReported_.begin(), unknownReported_.end(), parameter) ==
            unknownReported_.end()) {
            unknownReported_.emplace_back(parameter);
            engine::LogError("animator on \"" + object().name + "\" has no parameter \"" +
                             std::string(parameter) + "\"");
        }
        return;
    }
    values_[static_cast<size_t>(p)] = value ? 1 : 0;
    if (!isActiveAndEnabled()) setWhileOff_[static_cast<size_t>(p)] = 1;
}

bool Animator::GetBool(std::string_view parameter) const {
    int p = definition_ ? definition_->FindParameter(parameter) : -1;
    return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}

bool Animator::HasParameter(std::string_view parameter) const {
    return definition_ && definition_->FindParameter(parameter) >= 0;
}

std::string_view Animator::currentStateName() const {
    const auto* s = State();
    return s ? std::string_view(s->name) : std::string_view();
}

// A clip of duration 0 counts as finished at once, so an afterClip transition out of it can fire
// in the step that enters it.
bool Animator::clipFinished() const {
    const auto* s = State();
    return s && stateTime_ >= s->clip.duration();
}

void Animator::Restart() {
    ++epoch_;
    ResetParameters();
    // Everything any state moves goes back to rest, so properties the initial state does not
    // key do not keep the last pose.
    if (definition_) {
        size_t slot = 0;
        for (const auto& s : definition_->states)
            for (const Track& t : s.clip.tracks)
                if (Appearance* a = TargetFor(slot++, t))
                    Write(*a, t.property, RestValue(t.property));
    }
    state_ = 0;
    stateTime_ = 0.f;
    if (const auto* s = State()) entryValues_.assign(s->clip.tracks.size(), 0.f);
    Enter(0, 0.f);
}

bool Animator::Holds(const AnimatorDefinition::Transition& t) const {
    if (t.to < 0 || t.from < AnimatorDefinition::kAnyState) return false;
    // An any-state transition is refused when its target is already current; otherwise it would
    // enter the same state again on every hop.
    if (t.from == AnimatorDefinition::kAnyState ? t.to == state_ : t.from != state_) return false;
    for (const auto& c : t.conditions)
        if ((values_[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
    if (t.afterClip && !clipFinished()) return false;
    return true;
}

void Animator::Enter(int state, float carriedTime) {
    state_ = state;
    firstTrack_ = FirstTrackOf(state);
    stateTime_ = carriedTime;
    const auto* s = State();
    if (!s) return;
    entryValues_.assign(s->clip.tracks.size(), 0.f);
    for (size_t i = 0; i < s->clip.tracks.size(); ++i) {
        const Track& t = s->clip.tracks[i];
        Appearance* a = TargetFor(firstTrack_ + i, t);
        entryValues_[i] = a ? Read(*a, t.property) : RestValue(t.property);
    }
}

void Animator::Apply() {
    const auto* s = State();
    if (!s) return;
    float local = s->clip.LocalTime(stateTime_);
    for (size_t i = 0; i < s->clip.tracks.size(); ++i) {
        const Track& t = s->clip.tracks[i];
        if (Appearance* a = TargetFor(firstTrack_ + i, t))
            Write(*a, t.property, t.Sample(local, entryValues_[i]));
    }
}

bool Animator::TakeTransitions() {
    const unsigned epoch = epoch_;
    // A few hops per step at most, so a loop of unconditional transitions cannot hang a frame.
    for (int hop = 0; hop < 8; ++hop) {
        const AnimatorDefinition::Transition* taken = nullptr;
        for (const auto& t : definition_->transitions) {
            // The first transition that holds wins, so the order in the definition is the
            // priority.
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken) return true;
        // Time past the end of the clip that was left goes on in the next state.
        const auto* from = State();
        float carrySeconds = 0.f;
        // stateTime_ runs at the state's speed, so the excess is turned back into plain seconds
        // first. With a 0.2 clip at speed 2 and stateTime_ 0.25, 0.05 is left over, or 0.025
        // seconds; a next state at speed 0.5 then starts at 0.0125.
        if (taken->afterClip && from->speed > 0.f)
            carrySeconds = std::max(0.f, stateTime_ - from->clip.duration()) / from->speed;
        Enter(taken->to, 0.f);
        stateTime_ = carrySeconds * State()->speed;
        Apply();
        Notify(State()->name);
        if (epoch != epoch_ || !State()) return false;  // a listener started over
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!State()) return;
    const unsigned epoch = epoch_;
    // What holds now is taken before time moves, so a change of a parameter shows in this very
    // step; what time brings (the end of a clip) is taken after.
    Apply();
    if (!TakeTransitions() || epoch != epoch_) return;
    stateTime_ += std::max(seconds, 0.f) * State()->speed;
    Apply();
    TakeTransitions();
}

int Animator::OnStateBegins(StateListener listener) {
    int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Animator::RemoveStateListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id) l.call = nullptr;  // compacted after notifying, never mid-call
}

void Animator::Notify(std::string_view state) {
    // Goes by index and reads the size each time because a listener may add another, which can
    // move the vector's storage. One added during the pass is called in it too.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i].call) continue;
        StateListener call = listeners_[i].call;  // the listener may remove itself
        call(state);
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.call; }),
                     listeners_.end());
}

// The first time a track moves its part, and again after that part has gone.
Appearance* Animator::FindTarget(size_t slot, const std::string& name) {
    // A definition grown after it was given would otherwise reach past the table.
    if (slot >= targets_.size()) targets_.resize(slot + 1);
    engine::SceneObject* o = name.empty() ? &object() : FindDescendant(object(), name);
    if (o) {
        Appearance& a = Appearance::Ensure(*o);
        targets_[slot].appearance = &a;
        return &a;
    }
    if (!targets_[slot].missingReported) {
        // Once for the name, however many tracks move it.
        targets_[slot].missingReported = true;
        size_t other = 0;
        for (const auto& s : definition_->states)
            for (const Track& t : s.clip.tracks) {
                if (t.target == name && other < targets_.size())
                    targets_[other].missingReported = true;
                ++other;
            }
        engine::LogError("animator on \"" + object().name + "\" finds no part \"" + name + "\"");
    }
    return nullptr;
}

void Animator::PrepareTargets() {
    if (!definition_) return;
    size_t slot = 0;
    for (const auto& s : definition_->states)
        for (const Track& t : s.clip.tracks) TargetFor(slot++, t);
}

void Animator::Enabled() {
    if (everEnabled_ && needsRestart_ && restartWhenEnabled) {
        // Scratch copies kept as members: pooled objects are switched on during play.
        keepScratch_.assign(setWhileOff_.begin(), setWhileOff_.end());
        keptScratch_.assign(values_.begin(), values_.end());
        Restart();
        for (size_t i = 0; i < keepScratch_.size() && i < values_.size(); ++i)
            if (keepScratch_[i]) values_[i] = keptScratch_[i];
    }
    everEnabled_ = true;
    needsRestart_ = false;
    // Needed when no restart took place too: a flag left over would make the next switch-on keep a
    // value that was not set while off.
    std::fill(setWhileOff_.begin(), setWhileOff_.end(), 0);
    // Show the right pose in the frame the object appears, before any frame step.
    Advance(0.f);
}

void Animator::Disabled() {
    needsRestart_ = true;
}

void Animator::Frame() {
    const engine::Time& time = engine().time();
    // Real time is capped at maxFrameDelta, so one long stall does not run a whole clip in a
    // single step.
    float dt = unscaledTime ? std::min(time.realDelta(), time.maxFrameDelta) : time.frameDelta();
    Advance(dt);
}

}  // namespace anim

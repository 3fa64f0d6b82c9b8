/*
 * Switches a component on and off, and passes its sequences to the engine and its reference
 * remapping to its own Handles list.
 */
#include "host/engine/Component.h"

#include "host/engine/Engine.h"
#include "host/engine/SceneObject.h"

namespace engine {

Component::~Component() = default;

void Component::RemapReferences(Remapper& map) {
    Handles(map);
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored above, even when no moment may run now.
    if (!created_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (enabled && !on_) {
        // Set before Enabled runs, so a SetEnabled call from inside it sees the current state.
        on_ = true;
        engine().TurnedOn(*this);
        Enabled();
    } else if (!enabled && on_) {
        on_ = false;
        engine().TurnedOff();
        Disabled();
    }
}

bool Component::isActiveAndEnabled() const {
    return on_ && !destroyed_ && object_->activeInHierarchy();
}

SequenceId Component::StartSequence(Sequence sequence) {
    return engine().Start(*this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) {
    engine().Stop(id.value);
}
void Component::StopAllSequences() {
    engine().StopAllOf(*this);
}

}  // namespace engine

#pragma once

#include <string>

#include "core/Events.h"
#include "host/engine/Engine.h"

namespace core {
class PoolManager;
}
namespace player {
class Player;
}

namespace run {

// Makes a death plain to see: the world slows almost to a stop for a moment of real time, a
// ring pulses on what killed, and the run keeps what it was for the end-of-run screen.
class DeathMoment : public engine::ComponentOf<DeathMoment> {
  public:
    // Real seconds, so a slowed or paused run does not stretch it.
    static constexpr float kHoldSeconds = 0.7f;
    // The world's motion while held: barely moving, so the moment reads as frozen yet alive.
    static constexpr float kHoldRate = 0.1f;

    // The ring put on what killed; set by the content, hidden until a death.
    engine::Handle<engine::SceneObject> mark;
    engine::Handle<player::Player> player;
    engine::Handle<core::PoolManager> poolManager;

    void OnDie(core::DieEvent& evt);

    // What killed in the run's last death (null before one, or once it is gone), and its kind:
    // the name of the placed object it belongs to, kept after the object goes back.
    engine::SceneObject* killer() const { return killer_.Get(); }
    const std::string& killerKind() const { return killerKind_; }
    // The locale entry that names the kind ("caught_by_spider"), or the generic one.
    std::string KillerEntry() const;
    // The real-time moment of the death is still held.
    bool isHolding() const;
    // The ring is out, on what killed.
    bool isMarking() const;

    void Handles(engine::HandleVisitor& map) override { map(mark); }

  protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void PlaceMark();

    engine::Handle<engine::SceneObject> killer_;
    std::string killerKind_;
    double heldUntil_ = -1.0;
    double markedAt_ = 0.0;
};

// The entry of the "Translates" table that names a killer of `kind`.
std::string KillerEntryFor(const std::string& kind);
// The entry used when a kind has none of its own.
inline constexpr const char* kUnknownKillerEntry = "caught_by_hazard";

}  // namespace run

#include "run/DeathMoment.h"

#include <cctype>
#include <cmath>

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/engine/Log.h"
#include "host/engine/Motion.h"
#include "player/Player.h"

namespace run {
namespace {

// The placed object `o` belongs to: its ancestor straight under the pool's stock (a bush's
// leaper is the bush's); `o`'s root when it came from elsewhere.
const engine::SceneObject& PlacedOwner(const engine::SceneObject& o,
                                       const engine::SceneObject* stock) {
    const engine::SceneObject* at = &o;
    while (at->parent() && at->parent() != stock) at = at->parent();
    return *at;
}

}  // namespace

std::string KillerEntryFor(const std::string& kind) {
    if (kind.empty()) return kUnknownKillerEntry;
    std::string entry = "caught_by_";
    for (char c : kind) entry += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return entry;
}

void DeathMoment::Created() {
    player = engine().Find<player::Player>();
    poolManager = engine().Find<core::PoolManager>();
    if (engine::SceneObject* m = mark.Get()) m->SetActive(false);
    core::EventManager::AddListener(this, &DeathMoment::OnDie);
}

void DeathMoment::Destroyed() {
    core::EventManager::RemoveListener(this, &DeathMoment::OnDie);
}

void DeathMoment::OnDie(core::DieEvent&) {
    if (!player) player = engine().Find<player::Player>();
    if (!poolManager) poolManager = engine().Find<core::PoolManager>();
    engine::SceneObject* k = player ? player->killer.Get() : nullptr;
    killer_ = k;
    if (k) {
        const core::PoolManager* pool = poolManager.Get();
        killerKind_ = PlacedOwner(*k, pool ? &pool->object() : nullptr).name;
    } else {
        killerKind_.clear();
        engine::Log("run: the character died with nothing recorded as its killer");
    }
    const double now = engine().time().realTime();
    heldUntil_ = now + kHoldSeconds;
    markedAt_ = now;
    engine().HoldMotion(kHoldSeconds, kHoldRate);
    PlaceMark();
}

std::string DeathMoment::KillerEntry() const {
    return KillerEntryFor(killerKind_);
}

bool DeathMoment::isHolding() const {
    return engine().time().realTime() < heldUntil_;
}

bool DeathMoment::isMarking() const {
    const engine::SceneObject* m = mark.Get();
    return m && m->activeSelf();
}

void DeathMoment::Frame() {
    PlaceMark();
}

void DeathMoment::PlaceMark() {
    engine::SceneObject* m = mark.Get();
    if (!m) return;
    const engine::SceneObject* k = killer_.Get();
    // Out while the character lies dead beside what killed it; gone once that is given back.
    const bool shown = k && k->activeInHierarchy() && player && player->isDead;
    if (m->activeSelf() != shown) m->SetActive(shown);
    if (!shown) return;
    const engine::Vec3 at = k->position();
    m->SetPosition({at.x, at.y, 0.f});
    // Pulses in real time, so it beats while the world stands nearly still; a calmer screen
    // shows it steady.
    if (engine::ReducedMotion()) {
        m->localScale = {1.f, 1.f, 1.f};
        return;
    }
    const double t = engine().time().realTime() - markedAt_;
    const float beat = 1.f + 0.14f * static_cast<float>(std::sin(t * 2.0 * 3.14159265 * 2.5));
    m->localScale = {beat, beat, 1.f};
}

}  // namespace run

/*
 * Throws, moves and draws short-lived particles held in one preallocated array. Burst fills slots
 * and tags each particle with an index into the stored settings, Step ages and moves them and
 * drops the expired, and AppendTo looks up the same settings for size and colour. Live particles
 * occupy the first `alive` slots, and all three methods rely on that packing.
 */
#include "host/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/engine/Motion.h"

namespace render {

ParticleSimulation::ParticleSimulation(std::size_t capacity, std::uint32_t seed)
    : pool(std::max<std::size_t>(capacity, 1)), rng(seed ? seed : 1) {
    bursts.reserve(4);
}

ParticleSimulation::ParticleSimulation(const ParticleSimulation& o)
    : pool(o.pool), alive(o.alive), next(o.next), bursts(o.bursts), rng(o.rng) {
    // Copying a vector copies its elements but not its spare capacity, so the reserve is made
    // again.
    bursts.reserve(4);
}

void ParticleSimulation::Restart(std::uint32_t seed) {
    alive = 0;
    next = 0;
    bursts.clear();
    rng = seed ? seed : 1;
}

// A zero state would stay zero through every shift, which is why a zero seed is replaced by 1.
float ParticleSimulation::Uniform(float lo, float hi) {
    // xorshift32
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so t runs from 0 up to but not including 1.
    const float t = static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * t;
}

void ParticleSimulation::Burst(Vec2 origin, const BurstSettings& s) {
    // Reuse the settings slot of an identical burst kind; bursts are few and rarely differ.
    std::uint32_t kind = 0;
    // count is left out because it matters only while emitting; bursts that differ in nothing else
    // share a slot.
    auto same = [&](const BurstSettings& b) {
        return b.lifetime == s.lifetime && b.lifetimeJitter == s.lifetimeJitter &&
               b.speedMin == s.speedMin && b.speedMax == s.speedMax && b.gravity == s.gravity &&
               b.drag == s.drag && b.sizeStart == s.sizeStart && b.sizeEnd == s.sizeEnd &&
               b.spin == s.spin && b.colorStart == s.colorStart && b.colorEnd == s.colorEnd &&
               b.direction == s.direction && b.spread == s.spread;
    };
    auto it = std::find_if(bursts.begin(), bursts.end(), same);
    if (it != bursts.end()) {
        kind = static_cast<std::uint32_t>(it - bursts.begin());
    } else if (bursts.size() < 8) {
        kind = static_cast<std::uint32_t>(bursts.size());
        bursts.push_back(s);
    } else {
        kind = static_cast<std::uint32_t>(bursts.size() - 1);
        bursts.back() = s;
    }

    const int count = engine::ParticleCount(std::max(s.count, 0));
    for (int i = 0; i < count; ++i) {
        std::size_t slot;
        if (alive < pool.size()) {
            slot = alive++;
        } else {
            // Full pool: with 96 slots and next at 0, a burst of 100 into an empty pool puts its
            // last four into slots 0 to 3.
            slot = next;
            next = (next + 1) % pool.size();
        }
        Live& p = pool[slot];
        const float angle =
            (s.direction + Uniform(-0.5f, 0.5f) * s.spread) * std::numbers::pi_v<float> / 180.f;
        const float speed = Uniform(s.speedMin, s.speedMax);
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        // Lifetime 0.6 with jitter 0.3 gives lives from 0.42 to 0.6; the floor keeps age / life in
        // AppendTo from dividing by zero.
        p.life = std::max(0.01f,
                          s.lifetime * (1.f - Uniform(0, std::clamp(s.lifetimeJitter, 0.f, 1.f))));
        p.rotation = Uniform(0, 360);
        p.spin = s.spin * (Uniform(0, 1) < 0.5f ? -1.f : 1.f);
        p.burst = kind;
    }
}

void ParticleSimulation::Step(float dt) {
    if (dt <= 0) return;
    std::size_t i = 0;
    while (i < alive) {
        Live& p = pool[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Keep the live ones packed at the front.
            p = pool[alive - 1];
            // i stays put, since the particle moved into this slot has not been stepped yet.
            --alive;
            next = 0;
            continue;
        }
        const BurstSettings& s = bursts[p.burst];
        // Drag 1.5 with dt 0.1 keeps 0.85 of the velocity; the clamp stops a long step from
        // reversing it.
        const float keep = std::max(0.f, 1.f - s.drag * dt);
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

void ParticleSimulation::AppendTo(DrawList& list, const Layering& layering, SpriteId sprite) const {
    if (alive == 0) return;
    ParticleBatch& batch = list.BeginParticles();
    batch.layering = layering;
    batch.sprite = sprite;
    for (std::size_t i = 0; i < alive; ++i) {
        const Live& p = pool[i];
        const BurstSettings& s = bursts[p.burst];
        const float t = p.age / p.life;
        Particle& out = list.AddParticle();
        out.position = p.position;
        out.size = s.sizeStart + (s.sizeEnd - s.sizeStart) * t;
        out.rotation = p.rotation;
        out.color = Lerp(s.colorStart, s.colorEnd, t);
    }
}

}  // namespace render

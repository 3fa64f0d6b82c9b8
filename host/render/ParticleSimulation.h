#pragma once

#include <cstdint>
#include <vector>

#include "host/render/DrawList.h"

namespace render {

// One kind of burst: dust under a hop, sparkles of a rescue, debris of a destroyed hazard.
struct BurstSettings {
    int count = 12;
    float lifetime = 0.6f;        // seconds
    float lifetimeJitter = 0.3f;  // fraction of the lifetime taken off at random
    float speedMin = 1.f;         // world units per second
    float speedMax = 3.f;
    float direction = 90.f;  // degrees, counter-clockwise from +x
    float spread = 360.f;    // full cone angle around the direction
    Vec2 gravity{0, -6.f};
    float drag = 1.5f;  // fraction of speed lost per second
    float sizeStart = 0.18f;
    float sizeEnd = 0.f;
    float spin = 180.f;  // degrees per second, random sign
    Color colorStart = Color::Hex(0xffffff);
    Color colorEnd = Color::Hex(0xffffff, 0.f);
};

// A fixed pool of particles; a burst past capacity replaces the oldest ones, so emitting never
// allocates. Uses its own random stream: visuals must not shift the game's random draws.
class ParticleSimulation {
  public:
    explicit ParticleSimulation(std::size_t capacity = 96, std::uint32_t seed = 0x9e3779b9u);
    // A copy has its buffers whole: a copied emitter that first shows in the middle of a run
    // (its object never active before) allocates nothing then.
    ParticleSimulation(const ParticleSimulation& o);
    ParticleSimulation& operator=(const ParticleSimulation&) = default;
    ParticleSimulation(ParticleSimulation&&) = default;
    ParticleSimulation& operator=(ParticleSimulation&&) = default;

    // Empty again, with a new random stream, in the buffers it has.
    void Restart(std::uint32_t seed);

    void Burst(Vec2 origin, const BurstSettings& settings);
    void Step(float dt);
    void Clear() { alive = 0; }

    std::size_t Alive() const { return alive; }
    std::size_t Capacity() const { return pool.size(); }

    // Adds one batch holding every live particle; nothing when none is alive.
    void AppendTo(DrawList& list, const Layering& layering, SpriteId sprite = kNoSprite) const;

  private:
    struct Live {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float rotation = 0;
        float spin = 0;
        std::uint32_t burst = 0;  // index into bursts
    };

    float Uniform(float lo, float hi);

    std::vector<Live> pool;
    std::size_t alive = 0;
    std::size_t next = 0;  // oldest slot when the pool is full
    // The settings of recent bursts, referenced by index; a handful of kinds per emitter.
    std::vector<BurstSettings> bursts;
    std::uint32_t rng;
};

}  // namespace render

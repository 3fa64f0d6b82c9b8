#pragma once

#include <string>
#include <string_view>

#include "host/render/Drawable.h"
#include "host/render/ParticleSimulation.h"

namespace render {

// Bursts of particles from its object: dust under a hop, sparkles of a rescue, the debris of a
// destroyed hazard. Particles live in the world, so they stay where they were thrown when the
// object moves on, and follow scaled time (they freeze while the game is paused).
class ParticleEmitter : public engine::ComponentOf<ParticleEmitter, Drawable> {
  public:
    BurstSettings burst;
    bool burstWhenEnabled = false;

    // A sprite per particle instead of a dot.
    void SetSprite(std::string_view spriteName);
    SpriteId sprite() const { return spriteId; }

    // One burst of `burst` at the object's position, or at a given world point.
    void Burst();
    void BurstAt(Vec2 world);

    std::size_t Alive() const { return simulation.Alive(); }

    void AppendTo(DrawList& list, const DrawContext& context) const override;

  protected:
    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Frame() override;

  private:
    ParticleSimulation simulation;
    SpriteId spriteId = kNoSprite;
};

}  // namespace render

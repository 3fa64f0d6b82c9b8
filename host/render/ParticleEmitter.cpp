#include "host/render/ParticleEmitter.h"

#include "host/engine/Engine.h"
#include "host/render/SpriteLibrary.h"

namespace render {
namespace {

// Each emitter its own stream, in creation order, so a replay looks the same.
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0;
    return 0x9e3779b9u * ++counter;
}

}  // namespace

void ParticleEmitter::SetSprite(std::string_view spriteName) {
    spriteId = Sprites().Intern(spriteName);
}

void ParticleEmitter::Created() {
    // A copy came with its buffers (see ParticleSimulation's copy): they are kept.
    if (simulation.Capacity() == 96)
        simulation.Restart(NextSeed());
    else
        simulation = ParticleSimulation(96, NextSeed());
}

void ParticleEmitter::Enabled() {
    if (burstWhenEnabled) Burst();
}

void ParticleEmitter::Disabled() {
    simulation.Clear();
}

void ParticleEmitter::Burst() {
    BurstAt(object().position().xy());
}

void ParticleEmitter::BurstAt(Vec2 world) {
    simulation.Burst(world, burst);
}

void ParticleEmitter::Frame() {
    simulation.Step(engine().time().frameDelta());
}

void ParticleEmitter::AppendTo(DrawList& list, const DrawContext&) const {
    simulation.AppendTo(list, WorldLayering(), spriteId);
}

}  // namespace render

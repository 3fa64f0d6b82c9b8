#pragma once

#include <functional>
#include <optional>

namespace engine {

// The player's wish for a calmer screen, for the engine layer's own effects: particle bursts
// thin out and eases that overshoot settle without it. Off until the game says otherwise.
bool ReducedMotion();
void SetReducedMotion(bool on);

// How many of `count` particles a burst throws under the current motion setting.
int ParticleCount(int count);

// The system's own "reduce motion" preference where the platform has one (the browser's
// prefers-reduced-motion). The desktop has no standard one, so it answers nothing unless a
// platform installs a source.
std::optional<bool> SystemPrefersReducedMotion();
void SetSystemMotionSource(std::function<std::optional<bool>()> source);

}  // namespace engine

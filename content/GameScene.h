#pragma once

#include "host/engine/Engine.h"

namespace content {

// Registers the game scene "Game" (its spawning data is read once, here).
//
// The scene starts in this order, which the run relies on: the pool and the tile grid first
// (the grid subscribes to the new phase at creation, before the character does), then the
// character, the spawn director, the screens, the camera, the run lifecycle and last the
// tutorial, all together so each finds the others at creation. Before the first frame the pool
// makes its stock first of all (its execution order is the lowest), and the run lifecycle runs
// last (its order is the highest), so that the character and the camera zoom have read the
// first-run flag before the run start lays the first tiles from the stock and clears that flag.
void RegisterGameScene(engine::Engine& engine);

// The scene's tuning.
inline constexpr float kPlayerSpeed = 16.f;
inline constexpr float kPlayerRadius = 0.35f;
// World units across the screen once the first run's zoom has widened the view: the block of
// three tiles and a little of the forest beside it.
inline constexpr float kGameViewUnits = 13.f;
// Fraction of the way to the character the camera closes each physics step.
inline constexpr float kCameraFollowSpeed = 0.15f;
// Where the star counter anchor sits, from the camera: under the stars counter of the HUD.
inline constexpr engine::Vec3 kCoinPointOffset{-4.1f, 10.4f, 0.f};
inline constexpr float kDelayBeforeEndGameScreen = 1.f;
inline constexpr int kStartPriceForHeart = 50;
inline constexpr float kDelayAfterRessurecting = 0.5f;

}  // namespace content

#pragma once

#include <string>
#include <string_view>

#include "host/engine/Engine.h"
#include "progress/RecordValidation.h"

namespace content {

inline constexpr std::string_view kLoadingScene = "Loading";
inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kGameScene = "Game";

// Registers the loading scene, "MainMenu" and "Game", in that build order, and returns the
// name of the scene to open first.
std::string RegisterGameScenes(engine::Engine& engine);

// The objects that outlive every scene: the sounds and the game state (with its cloud copy).
// Made by the first scene that is built; later calls find them and do nothing.
void EnsureLastingObjects(engine::Engine& engine);

// What a saved record may hold with this content: the goal chain's length, the skins, the maps.
progress::RecordLimits SavedRecordLimits();

// The daily quests on the game state's object, with the content's catalogue.
void AddQuests(engine::SceneObject& gameState);

}  // namespace content

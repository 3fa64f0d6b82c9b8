#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "spawn/ObstaclesSet.h"
#include "spawn/SpawnChances.h"

namespace spawn {

// The spawning data that comes with the content, read from its JSON files. A damaged asset
// writes one log line saying what was wrong and what is used instead, and still loads: play
// goes on with the rest of the content.

// The director's five spawn-chances records, in their declared order.
struct SpawnChancesRecords {
    std::shared_ptr<const SpawnChances> veryEasyChances;
    std::shared_ptr<const SpawnChances> easyChances;
    std::shared_ptr<const SpawnChances> mediumChances;
    std::shared_ptr<const SpawnChances> hardChances;
    std::shared_ptr<const SpawnChances> ultraHardChances;
};

// A tile template's three obstacle sets.
struct TileObstacles {
    std::shared_ptr<const ObstaclesSet> easy;
    std::shared_ptr<const ObstaclesSet> medium;
    std::shared_ptr<const ObstaclesSet> hard;
};

// {"veryEasyChances": record, "easyChances": ..., ...}; `source` names the text in the log.
SpawnChancesRecords ReadSpawnChancesRecords(std::string_view text, std::string_view source);
SpawnChancesRecords LoadSpawnChancesRecords(const std::string& path);

// {"easy": set, "medium": set, "hard": set} for the tile template `tileName`. A list that cannot
// be read holds `fallback`, so no rule ever picks from an empty list.
TileObstacles ReadTileObstacles(std::string_view tileName, std::string_view text,
                                std::string_view source, const TemplateLookup& find,
                                engine::SceneObject* fallback);
TileObstacles LoadTileObstacles(std::string_view tileName, const std::string& path,
                                const TemplateLookup& find, engine::SceneObject* fallback);

}  // namespace spawn

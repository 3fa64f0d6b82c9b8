#pragma once

#include <map>
#include <string>
#include <string_view>

#include "spawn/ObstaclesSet.h"
#include "spawn/SpawnChances.h"

namespace spawn {

// The spawning data that comes with the content: the director's five spawn-chances records and
// each tile template's three obstacle sets. Lives as long as the templates it names; addresses
// of its records and sets stay put, so tiles and the director can point at them.
class SpawnAssets {
  public:
    struct TileSets {
        ObstaclesSet easy;
        ObstaclesSet medium;
        ObstaclesSet hard;
    };

    SpawnChances veryEasyChances;
    SpawnChances easyChances;
    SpawnChances mediumChances;
    SpawnChances hardChances;
    SpawnChances ultraHardChances;

    // Each reader takes the file's text; `source` names it in the log. A damaged asset writes one
    // log line saying what was wrong and what is used instead, and still loads.
    void ReadSpawnChances(std::string_view text, std::string_view source);
    // {"easy": set, "medium": set, "hard": set} for the tile template `tileName`.
    TileSets& ReadTileObstacles(std::string_view tileName, std::string_view text,
                                std::string_view source, const TemplateLookup& find,
                                engine::SceneObject* fallback);

    // The same from files; a file that cannot be read counts as damaged.
    void LoadSpawnChances(const std::string& path);
    TileSets& LoadTileObstacles(std::string_view tileName, const std::string& path,
                                const TemplateLookup& find, engine::SceneObject* fallback);

    const TileSets* FindTile(std::string_view tileName) const;

  private:
    std::map<std::string, TileSets, std::less<>> tiles_;
};

}  // namespace spawn

#include "spawn/SpawnAssets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/engine/Log.h"

namespace spawn {
namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

void Report(std::string_view source, const std::string& problems, std::string_view instead) {
    if (problems.empty()) return;
    engine::LogError("content: " + std::string(source) + ": " + problems + "; " +
                     std::string(instead));
}

template <class Each>
void ForEachRecord(SpawnAssets& a, Each&& each) {
    each("veryEasyChances", a.veryEasyChances);
    each("easyChances", a.easyChances);
    each("mediumChances", a.mediumChances);
    each("hardChances", a.hardChances);
    each("ultraHardChances", a.ultraHardChances);
}

}  // namespace

void SpawnAssets::ReadSpawnChances(std::string_view text, std::string_view source) {
    ForEachRecord(*this, [](const char* name, SpawnChances& c) { c.name = name; });
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Report(source, "not a JSON object", "every spawn-chances record keeps its defaults");
        return;
    }
    std::string problems;
    ForEachRecord(*this, [&](const char* name, SpawnChances& c) {
        auto it = j.find(name);
        std::string p;
        if (it == j.end())
            p = "is missing";
        else
            spawn::ReadSpawnChances(*it, c, p);
        if (!p.empty()) {
            if (!problems.empty()) problems += "; ";
            problems += std::string("'") + name + "' " + (it == j.end() ? "" : ": ") + p;
        }
    });
    Report(source, problems, "those values keep their defaults");
}

SpawnAssets::TileSets& SpawnAssets::ReadTileObstacles(std::string_view tileName,
                                                      std::string_view text,
                                                      std::string_view source,
                                                      const TemplateLookup& find,
                                                      engine::SceneObject* fallback) {
    auto it = tiles_.find(tileName);
    if (it == tiles_.end()) it = tiles_.emplace(std::string(tileName), TileSets{}).first;
    TileSets& sets = it->second;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const bool ok = !j.is_discarded() && j.is_object();
    std::string problems;
    if (!ok) problems = "not a JSON object";
    auto one = [&](const char* stage, ObstaclesSet& set) {
        set.name = std::string(tileName) + "." + stage;
        std::string p, ignored;
        if (!ok) {
            // The whole file is reported once, not list by list.
            ReadObstaclesSet(nlohmann::json::object(), find, fallback, set, ignored);
            return;
        }
        auto f = j.find(stage);
        if (f == j.end()) {
            ReadObstaclesSet(nlohmann::json::object(), find, fallback, set, ignored);
            p = "is missing";
        } else {
            ReadObstaclesSet(*f, find, fallback, set, p);
        }
        if (!p.empty()) {
            if (!problems.empty()) problems += "; ";
            problems += std::string("'") + stage + "' " + (f == j.end() ? "" : ": ") + p;
        }
    };
    one("easy", sets.easy);
    one("medium", sets.medium);
    one("hard", sets.hard);
    Report(source, problems,
           fallback ? "the lists concerned hold \"" + fallback->name + "\" instead"
                    : std::string("the lists concerned stay empty"));
    return sets;
}

void SpawnAssets::LoadSpawnChances(const std::string& path) {
    std::string text;
    if (!ReadText(path, text)) {
        ForEachRecord(*this, [](const char* name, SpawnChances& c) { c.name = name; });
        Report(path, "cannot be read", "every spawn-chances record keeps its defaults");
        return;
    }
    ReadSpawnChances(text, path);
}

SpawnAssets::TileSets& SpawnAssets::LoadTileObstacles(std::string_view tileName,
                                                      const std::string& path,
                                                      const TemplateLookup& find,
                                                      engine::SceneObject* fallback) {
    std::string text;
    if (!ReadText(path, text)) {
        engine::LogError("content: " + path + ": cannot be read");
        text = "null";
    }
    return ReadTileObstacles(tileName, text, path, find, fallback);
}

const SpawnAssets::TileSets* SpawnAssets::FindTile(std::string_view tileName) const {
    auto it = tiles_.find(tileName);
    return it == tiles_.end() ? nullptr : &it->second;
}

}  // namespace spawn

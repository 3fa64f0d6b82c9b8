#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace spawn {

using TemplateList = std::vector<engine::Handle<engine::SceneObject>>;
// Finds an object template by its name (null when there is none).
using TemplateLookup = std::function<engine::SceneObject*(std::string_view name)>;

// The hazard templates that may be placed on a tile at one difficulty stage. A template listed
// twice is twice as likely to be picked.
struct ObstaclesSet {
    std::string name;
    TemplateList staticEnemies;
    TemplateList instantEnemies;
    TemplateList movingEnemies;
    TemplateList diagonalEnemies;
};

// Calls visit(fieldName, list) for the four lists in declared order.
template <class Set, class Visitor>
void VisitObstacleLists(Set& s, Visitor&& visit) {
    visit("staticEnemies", s.staticEnemies);
    visit("instantEnemies", s.instantEnemies);
    visit("movingEnemies", s.movingEnemies);
    visit("diagonalEnemies", s.diagonalEnemies);
}

// Reads a set from its JSON object: four arrays of template names. Every rule picks from these
// lists, so none may end up empty: an unknown name is dropped, and a list that is missing,
// malformed or left empty holds `fallback` instead (when given). Each such repair adds a clause
// to `problems`. Returns false only when `j` is not an object (the set is then all fallback).
bool ReadObstaclesSet(const nlohmann::json& j, const TemplateLookup& find,
                      engine::SceneObject* fallback, ObstaclesSet& out, std::string& problems);

}  // namespace spawn

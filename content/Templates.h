#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace engine {
class Engine;
}

namespace content {

// Names of the templates (a pooled object bears exactly its template's name).
namespace names {
inline constexpr std::string_view kMeadowTile = "MeadowTile";
inline constexpr std::string_view kMeadowDiagonalTile = "MeadowDiagonalTile";
inline constexpr std::string_view kAutumnTile = "AutumnTile";
inline constexpr std::string_view kAutumnDiagonalTile = "AutumnDiagonalTile";
inline constexpr std::string_view kDaisies = "DecoDaisies";
inline constexpr std::string_view kMushrooms = "DecoMushrooms";
inline constexpr std::string_view kPebbles = "DecoPebbles";
inline constexpr std::string_view kFerns = "DecoFerns";
inline constexpr std::string_view kFallenLeaves = "DecoFallenLeaves";
inline constexpr std::string_view kAcorns = "DecoAcorns";
inline constexpr std::string_view kPinecones = "DecoPinecones";
inline constexpr std::string_view kToadstools = "DecoToadstools";
// The names of what is placed on the tiles are in content/Hazards.h.
}  // namespace names

// Every object template of the game, made once per engine, found by name.
class Templates {
  public:
    // Null, with one log line, when there is no template of that name.
    engine::SceneObject* Find(std::string_view name) const;
    // Every template's name, in the order they were made.
    const std::vector<std::string>& Names() const { return order_; }
    std::size_t size() const { return order_.size(); }

    // Registers a template under its own name; a second one of the same name is refused.
    void Add(engine::SceneObject& objectTemplate);
    // False once the engine that holds the templates is gone.
    bool alive() const;

  private:
    std::unordered_map<std::string, engine::Handle<engine::SceneObject>> byName_;
    std::vector<std::string> order_;
};

// The game's templates in `engine`, built on the first call for that engine.
const Templates& TemplatesFor(engine::Engine& engine);

// Builders of each area's templates; TemplatesFor calls them in order.
void BuildWorldTemplates(engine::Engine& engine, Templates& templates);
// Gives each tile template its obstacle sets; runs after the templates they name are made.
void BuildSpawnTemplates(engine::Engine& engine, Templates& templates);

}  // namespace content

/*
 * Keeps a named list of object templates for each engine and fills it the first time that engine
 * is asked for. Entries are handles, so a destroyed template reads as absent.
 */
#include "content/Templates.h"

#include <memory>

#include "content/Character.h"
#include "content/Goals.h"
#include "content/Hazards.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace content {

engine::SceneObject* Templates::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    engine::SceneObject* found = it == byName_.end() ? nullptr : it->second.Get();
    // A destroyed template gives the same error and null as a name that was never added.
    if (!found) engine::LogError("content: there is no template \"" + std::string(name) + "\"");
    return found;
}

void Templates::Add(engine::SceneObject& objectTemplate) {
    if (!objectTemplate.IsTemplate()) {
        engine::LogError("content: \"" + objectTemplate.name + "\" is not a template");
        return;
    }
    // emplace does not overwrite, so the first template under a name stays.
    auto [it, added] = byName_.emplace(objectTemplate.name, objectTemplate.handle());
    if (!added) {
        engine::LogError("content: a second template \"" + objectTemplate.name + "\" is refused");
        return;
    }
    order_.push_back(objectTemplate.name);
}

// Checks just the first template added, as a sign for the whole list. An empty list counts as
// alive.
bool Templates::alive() const {
    if (order_.empty()) return true;
    auto it = byName_.find(order_.front());
    return it != byName_.end() && it->second.alive();
}

namespace {
struct Built {
    const engine::Engine* engine;
    Templates templates;
};
}  // namespace

const Templates& TemplatesFor(engine::Engine& engine) {
    static std::vector<std::unique_ptr<Built>> built;
    // An engine that has gone takes its templates with it; a new one may reuse its address.
    std::erase_if(built, [](const std::unique_ptr<Built>& b) { return !b->templates.alive(); });
    for (const auto& b : built)
        if (b->engine == &engine) return b->templates;
    // The list owns pointers, so references returned earlier stay valid when it grows.
    auto& fresh = built.emplace_back(std::make_unique<Built>(Built{&engine, {}}));
    BuildWorldTemplates(engine, fresh->templates);
    BuildCharacterTemplates(engine, fresh->templates);
    BuildPickupTemplates(engine, fresh->templates);
    BuildGoalTemplates(engine, fresh->templates);
    BuildHazardTemplates(engine, fresh->templates);
    // Last, because it looks up tiles and thorns among the templates built before it.
    BuildSpawnTemplates(engine, fresh->templates);
    return fresh->templates;
}

}  // namespace content

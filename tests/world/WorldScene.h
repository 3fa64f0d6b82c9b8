/*
 * Builds an engine with the pool and the tile grid for the world tests and steps it by hand. A
 * test calls Lay first, then Move and Phase in turn; each of them acts and then runs one frame, so
 * that the components can react before the checks. Listeners sit in a shared registry, so they are
 * cleared both before the build and at the end.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/Templates.h"
#include "content/World.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "run/GameFlowManager.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace worldtest {

inline constexpr double kFrame = 1.0 / 60.0;

// The world's part of the game scene, stocked and ready for the first block.
struct WorldScene {
    // The order of the members matters, as later ones are initialised from earlier ones: the
    // templates need the engine, parts needs the templates, and grid, pool and d read parts.
    engine::Engine e;
    const content::Templates& templates;
    run::GameFlowManager& flow;
    content::GameWorld parts;
    world::TileManager& grid;
    core::PoolManager& pool;
    float d;

    explicit WorldScene(std::string map = "map1", std::uint64_t seed = 1)
        : templates(Prepare(e, seed)),
          flow(e.CreateObject("GameFlowManager").AddComponent<run::GameFlowManager>()),
          parts(content::BuildGameWorld(e, templates)),
          grid(*parts.tileManager),
          pool(*parts.pool),
          d(static_cast<float>(grid.distanceToSpawnNewTile)) {
        grid.currentMap = std::move(map);
        e.Frame(kFrame);  // the stock is made before the first frame
    }
    // Runs before the members are destroyed, so the listeners are gone while their objects still
    // exist.
    ~WorldScene() { core::EventManager::RemoveAllListeners(); }

    void Lay() {
        grid.InitialSpawn();
        e.Frame(kFrame);
    }
    void Move(engine::Vec2 dir) {
        grid.SpawnTile(dir);
        e.Frame(kFrame);
    }
    void Phase() {
        core::EventManager::Broadcast(core::Events::NewPhaseEvent);
        e.Frame(kFrame);
    }
    void Step(engine::Vec2 dir) {
        Move(dir);
        Phase();
    }

    static world::Tile& TileOf(const engine::SceneObject* o) {
        return *o->GetComponent<world::Tile>();
    }
    static bool IsDiagonal(const engine::SceneObject* o) {
        return TileOf(o).type == world::TileTypes::Diagonal;
    }
    // Pooled objects of that name that are in play.
    std::vector<engine::SceneObject*> InPlay(const std::string& name) const {
        std::vector<engine::SceneObject*> out;
        const engine::SceneObject& p = *parts.poolObject;
        for (size_t i = 0; i < p.childCount(); ++i)
            if (p.child(i).name == name && p.child(i).activeSelf()) out.push_back(&p.child(i));
        return out;
    }
    size_t Free(const std::string& name) const {
        const core::PoolManager::Queue* q = pool.GetObjectsByName(name);
        return q ? q->size() : 0;
    }

  private:
    // Called from the initialiser list, so that the seed is set before the templates and the world
    // are built.
    static const content::Templates& Prepare(engine::Engine& e, std::uint64_t seed) {
        core::EventManager::RemoveAllListeners();
        e.random().Seed(seed);
        return content::TemplatesFor(e);
    }
};

}  // namespace worldtest

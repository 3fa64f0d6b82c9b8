#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "world/TileManager.h"

namespace hazardtest {

inline constexpr double kStep = 0.02;  // one frame is one physics step

// A small scene for placement behaviours: an object pool, a tile grid whose current tile stands
// at the origin and whose next tile (the one being moved to) stands four units up, and a way to
// stock templates and hand them out.
struct HazardBench {
    engine::Engine e;
    engine::SceneObject& poolObject = e.CreateObject("PoolManager");
    core::PoolManager& pool = poolObject.AddComponent<core::PoolManager>();
    engine::SceneObject& gridObject = e.CreateObject("TileManager");
    world::TileManager& grid = gridObject.AddComponent<world::TileManager>();
    engine::SceneObject& here = e.CreateObject("CurrentTile");
    engine::SceneObject& there = e.CreateObject("NextTile");
    bool stocked = false;

    explicit HazardBench(std::uint64_t seed = 7) {
        e.random().Seed(seed);
        there.SetPosition({0.f, 4.f, 0.f});
        grid.currentTile = &here;
        grid.nextTile = &there;
    }
    ~HazardBench() { core::EventManager::RemoveAllListeners(); }
    HazardBench(const HazardBench&) = delete;
    HazardBench& operator=(const HazardBench&) = delete;

    // A template, stocked `count` times once Stock() runs.
    engine::SceneObject& Template(const std::string& name, int count = 4) {
        engine::SceneObject& t = e.CreateTemplate(name);
        pool.pool.push_back({count, &t});
        return t;
    }
    void Stock() {
        if (!stocked) e.Frame(kStep);
        stocked = true;
    }
    engine::SceneObject& Spawn(const engine::SceneObject& t, engine::Vec2 at) {
        Stock();
        engine::SceneObject* o = pool.Spawn(t, at);
        if (!o) throw std::runtime_error("the pool handed out nothing");
        return *o;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kStep);
    }
    // The character: a circle of radius 0.35 named "Player", as the game scene has it.
    engine::SceneObject& Character(engine::Vec2 at) {
        engine::SceneObject& p = e.CreateObject("Player");
        p.AddComponent<engine::CircleShape>(0.35f);
        p.SetPosition(at);
        return p;
    }
    // Active instances of a template's name.
    std::vector<engine::SceneObject*> InPlay(const std::string& name) const {
        std::vector<engine::SceneObject*> out;
        for (size_t i = 0; i < poolObject.childCount(); ++i)
            if (poolObject.child(i).name == name && poolObject.child(i).activeSelf())
                out.push_back(&poolObject.child(i));
        return out;
    }
};

}  // namespace hazardtest

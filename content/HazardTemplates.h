#pragma once

#include <vector>

#include "host/engine/Engine.h"

namespace content {

// The things the spawn director places: hazards, stars and ability pick-ups. Each template
// bears the name that contact handlers and the obstacle sets use.
struct HazardTemplates {
    engine::SceneObject* thorns = nullptr;  // stays where it is placed
    engine::SceneObject* spikes = nullptr;  // dropped in the character's way
    engine::SceneObject* walker = nullptr;  // the moving kind
    engine::SceneObject* stone = nullptr;   // sends the character back
    engine::SceneObject* snare = nullptr;   // holds the character until tapped free
    engine::SceneObject* star = nullptr;
    engine::SceneObject* starsRain = nullptr;
    std::vector<engine::SceneObject*> abilities;

    // Every template above, once, for the pool's stock.
    std::vector<engine::SceneObject*> All() const;
};

HazardTemplates MakeHazardTemplates(engine::Engine& e);

}  // namespace content

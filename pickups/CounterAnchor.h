#pragma once

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace pickups {

// The star counter anchor: the first child of the camera's object, a point that moves with the
// view and where collected stars and pick-ups fly. Null when the camera has no child.
engine::SceneObject* FindCounterAnchor(engine::Engine& engine);

}  // namespace pickups

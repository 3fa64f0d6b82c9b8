/*
 * Chooses an object's picture at each hand-out from the side of the tile it stands on. Created has
 * the sprite library take in all four names beforehand. OnObjectSpawn then gets the reference
 * tile, works out the side and sets the sprite.
 */
#include "spawn/SpriteChanger.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

void SpriteChanger::Created() {
    tileManager = engine().Find<world::TileManager>();
    if (!spriteRenderer.alive()) spriteRenderer = object().GetComponent<render::SpriteView>();
    // Every side's file read while the object is made, not when a run hands it out.
    for (const std::string* sprite : {&left, &right, &up, &down}) render::Sprites().Intern(*sprite);
}

void SpriteChanger::OnObjectSpawn() {
    render::SpriteView* view = spriteRenderer.Get();
    if (!view) {
        engine::LogError("SpriteChanger: \"" + object().name + "\" has no sprite renderer");
        return;
    }
    // Looked up again when the handle found in Created is no longer alive.
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    const Side side = tile ? SideOf(*tile, object()) : Side::None;
    // An offset of (2, 0) has direction (1, 0) and shows the right picture; (1, 1) matches no side
    // and, like a missing tile, shows the up picture.
    switch (side) {
        case Side::Left:
            view->SetSprite(left);
            break;
        case Side::Right:
            view->SetSprite(right);
            break;
        case Side::Down:
            view->SetSprite(down);
            break;
        case Side::Up:
        case Side::None:
            view->SetSprite(up);
            break;
    }
}

void SpriteChanger::Handles(engine::HandleVisitor& map) {
    map(spriteRenderer);
}

}  // namespace spawn

/*
 * Loads the listed sprites at creation, then shows a random one at each enabling. Draws are
 * independent, so the same look can come up twice running.
 */
#include "spawn/SetRandomSprite.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"

namespace spawn {

void SetRandomSprite::Created() {
    for (const std::string& sprite : sprites) render::Sprites().Intern(sprite);
}

void SetRandomSprite::Enabled() {
    spriteRenderer = object().GetComponent<render::SpriteView>();
    if (!spriteRenderer) {
        engine::LogError("SetRandomSprite: \"" + object().name + "\" has no sprite renderer");
        // Both early exits leave the sprite that is already showing.
        return;
    }
    if (sprites.empty()) {
        engine::LogError("SetRandomSprite: \"" + object().name + "\" has no sprites to pick from");
        return;
    }
    const int k = engine().random().Range(0, static_cast<int>(sprites.size()));
    spriteRenderer->SetSprite(sprites[static_cast<std::size_t>(k)]);
}

}  // namespace spawn

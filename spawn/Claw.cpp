#include "spawn/Claw.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/SpriteView.h"

namespace spawn {

void Claw::OnObjectSpawn() {
    if (skins.empty()) {
        engine::LogError("Claw: \"" + object().name + "\" has no skins; it keeps its look");
    } else {
        const int k = engine().random().Range(0, static_cast<int>(skins.size()));
        skin = skins[static_cast<std::size_t>(k)];
        if (auto* view = object().GetComponent<render::SpriteView>()) view->SetSprite(skin);
    }
    animation = "appear";
    animationLoops = false;
}

}  // namespace spawn

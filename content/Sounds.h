#pragma once

#include "host/engine/Engine.h"

namespace ui {
class AudioManager;
}

namespace content {

// The game's sound list: every name the game plays, its clip from content/sounds and its level.
void AddSounds(ui::AudioManager& manager);

}  // namespace content

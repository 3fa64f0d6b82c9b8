#pragma once

#include <string_view>

#include "host/engine/Component.h"

namespace ui {

// Music and sound effects. Placeholder until the audio work lands: set-up calls
// Play("MenuMusic"), which does nothing yet.
class AudioManager : public engine::ComponentOf<AudioManager> {
  public:
    void Play(std::string_view /*name*/) {}
};

}  // namespace ui

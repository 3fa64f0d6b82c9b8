#pragma once

#include <string>

#include "host/engine/Component.h"

namespace ui {

// The rate-the-game popup: rating takes the player to the game's page and is never asked
// again; each dismissal counts, and the third ends the asking too.
class RateUs : public engine::ComponentOf<RateUs> {
  public:
    std::string storeUrl;  // the game's page (content)

    void Rate();
    void Cancel();
};

}  // namespace ui

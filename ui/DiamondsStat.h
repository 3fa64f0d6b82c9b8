#pragma once

#include "progress/MainManager.h"
#include "ui/Counter.h"

namespace ui {

// Keeps the player's diamond balance on its label.
class DiamondsStat final
    : public engine::ComponentOf<DiamondsStat,
                                 Counter<progress::MainManager, &progress::MainManager::diamonds>> {
};

}  // namespace ui

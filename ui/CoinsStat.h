#pragma once

#include "progress/MainManager.h"
#include "ui/Counter.h"

namespace ui {

// Keeps the player's star (coin) balance on its label.
class CoinsStat final
    : public engine::ComponentOf<CoinsStat,
                                 Counter<progress::MainManager, &progress::MainManager::stars>> {};

}  // namespace ui

#pragma once

#include "run/GameFlowManager.h"
#include "ui/Counter.h"

namespace ui {

// Keeps the stars collected in this run on its label.
class CoinStat final
    : public engine::ComponentOf<CoinStat,
                                 Counter<run::GameFlowManager, &run::GameFlowManager::stars>> {};

}  // namespace ui

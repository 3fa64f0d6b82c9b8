#pragma once

#include "run/GameFlowManager.h"
#include "ui/Counter.h"

namespace ui {

// Keeps the score of this run on its label.
class ScoreStat final
    : public engine::ComponentOf<ScoreStat,
                                 Counter<run::GameFlowManager, &run::GameFlowManager::score>> {};

}  // namespace ui

#pragma once

#include "progress/MainManager.h"
#include "ui/Counter.h"

namespace ui {

// The best score's label has a name of its own.
struct BestScoreLabel {
    engine::Handle<uikit::Label> TMPbestScore;
    engine::Handle<uikit::Label>& Label() { return TMPbestScore; }
};

// Keeps the player's best score on its label.
class BestScore final
    : public engine::ComponentOf<
          BestScore,
          Counter<progress::MainManager, &progress::MainManager::bestScore, BestScoreLabel>> {};

}  // namespace ui

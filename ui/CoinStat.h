/*
 * Declares the component that looks up the run's state in FirstFrame and refreshes its label in
 * Frame.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace run {
class GameFlowManager;
}

namespace ui {

// Keeps the stars collected in this run on its label.
class CoinStat : public engine::ComponentOf<CoinStat> {
  public:
    engine::Handle<uikit::Label> TMP;
    engine::Handle<run::GameFlowManager> gameFlowManager;

    void RemapReferences(engine::Remapper& map) override {
        map(TMP);
        map(gameFlowManager);
    }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    // Starts empty, so that a first value of 0 differs from nothing shown yet.
    std::optional<std::int32_t> shown_;
};

}  // namespace ui

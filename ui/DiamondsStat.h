/*
 * Declares the component that shows the diamond balance, with handles to its label and to the
 * manager it reads.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {
class MainManager;
}

namespace ui {

// Keeps the player's diamond balance on its label.
class DiamondsStat : public engine::ComponentOf<DiamondsStat> {
  public:
    engine::Handle<uikit::Label> TMP;
    engine::Handle<progress::MainManager> mainManager;

    void RemapReferences(engine::Remapper& map) override {
        map(TMP);
        map(mainManager);
    }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    // The number last shown; empty at the start, which differs from every balance, 0 included.
    std::optional<std::int32_t> shown_;
};

}  // namespace ui

#pragma once

#include <string>

#include "host/engine/Component.h"

namespace ui {

// Keeps its object across scene changes; a later copy (a scene that brings the same object
// again) removes itself, so the first one lives as long as the game.
class DontDestroy : public engine::ComponentOf<DontDestroy> {
  public:
    std::string tagName;

    // This object is a later copy and is on its way out.
    bool isLaterCopy() const { return laterCopy_; }

  protected:
    void Created() override;

  private:
    bool laterCopy_ = false;
};

}  // namespace ui

#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/ScrollSnap.h"

namespace ui {

// The list of the chain's animals: it opens on its second page, the first animal, the cover
// page before it.
class AnimalsList : public engine::ComponentOf<AnimalsList> {
  public:
    engine::Handle<uikit::ScrollSnap> scroll;

    void Handles(engine::HandleVisitor& map) override { map(scroll); }

  protected:
    void FirstFrame() override;
};

}  // namespace ui

#pragma once

#include <string>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/Label.h"

namespace ui {

// Holds what one dialog layout shows: a portrait, a window and a text label. It does nothing by
// itself; the dialog box and the intro fill their own.
class DialogMenu : public engine::ComponentOf<DialogMenu> {
  public:
    std::string character;
    std::string DialogWindow;
    engine::Handle<uikit::Label> TMP;

    void Handles(engine::HandleVisitor& map) override { map(TMP); }
};

}  // namespace ui

#pragma once

#include "host/engine/Component.h"

namespace ui {

// Opens and closes panels. Placeholder until the screen manager lands: set-up calls
// SetLostInternet when no network is reachable, and it does nothing yet.
class WidgetManager : public engine::ComponentOf<WidgetManager> {
  public:
    void SetLostInternet(bool /*lost*/) {}
};

}  // namespace ui

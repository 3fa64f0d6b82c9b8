#pragma once

#include <cstdint>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/render/LabelView.h"

namespace ui {
class WidgetManager;
}

namespace run {

// Counts the player back into a paused run: each time its panel opens it shows count, ...,
// 1, a second of real time each, then closes the panel and lets time run again.
class Countdown : public engine::ComponentOf<Countdown> {
  public:
    engine::Handle<render::LabelView> TMPcount;
    engine::Handle<ui::WidgetManager> widgetManager;
    std::int32_t count = 3;

  protected:
    void Enabled() override;

  private:
    engine::Sequence CountDown();
};

}  // namespace run

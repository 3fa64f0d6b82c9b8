#pragma once

#include <cstdint>
#include <string_view>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace ui {
class WidgetManager;
}

namespace run {

// Counts the player back into a paused run: each time its panel opens it shows count, ...,
// 1, a second of real time each, then closes the panel and lets time run again.
class Countdown : public engine::ComponentOf<Countdown> {
  public:
    engine::Handle<uikit::Label> TMPcount;
    engine::Handle<ui::WidgetManager> widgetManager;
    std::int32_t count = 3;

    void Handles(engine::HandleVisitor& map) override {
        map(TMPcount);
        map(widgetManager);
    }

    // Its hold on time while the numbers show.
    static constexpr std::string_view kHold = "countdown";

  protected:
    void Enabled() override;
    // Taken off the screen before the end (the scene goes): time is not its to keep.
    void Disabled() override;

  private:
    engine::Sequence CountDown();
};

}  // namespace run

#pragma once

#include <functional>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Button.h"

namespace uikit {

// A button with an on/off state; `graphic` (a check mark, a knob) is shown while on.
class Toggle : public engine::ComponentOf<Toggle, Button> {
  public:
    engine::Handle<engine::SceneObject> graphic;
    std::function<void(bool isOn)> onValueChanged;

    bool isOn() const { return isOn_; }
    // `notify` false sets the state without calling onValueChanged (for loading a setting).
    void SetIsOn(bool value, bool notify = true);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void Clicked() override { SetIsOn(!isOn_); }

  private:
    bool isOn_ = false;
};

}  // namespace uikit

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Input.h"
#include "host/text/LocalizationBinding.h"

namespace ui {

// The controls page: each action with its key and pad button. Choosing one waits for the next
// key or button; Escape (or the action's own button again) leaves it as it was. A key or button
// another action holds is refused, naming that action: nothing is ever swapped behind the
// player's back, so every action keeps a key and a button. Each change is saved at once.
class ControlsManager : public engine::ComponentOf<ControlsManager> {
  public:
    // One per action, in the order of engine::Action: "key · button".
    std::array<engine::Handle<text::LocalizationBinding>, engine::kActionCount> bindingLabels;
    // What the last choice did.
    engine::Handle<text::LocalizationBinding> status;

    void Choose(int action);
    void ResetToDefaults();
    // The action waiting for its key, or -1.
    int choosing() const { return choosing_; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Enabled() override;
    void Disabled() override;
    void Frame() override;

  private:
    void Take(const engine::Input::Press& press);
    void Apply(const engine::Bindings& bindings);
    void Say(const char* entry, std::vector<std::string> arguments = {});
    std::string Text(const std::string& entry) const;
    std::string ActionText(engine::Action a) const;
    std::string KeyText(engine::Key key) const;
    std::string PadText(engine::PadButton button) const;
    void ShowBindings();

    int choosing_ = -1;
    uint64_t shownRevision_ = 0;
    engine::Bindings shown_;
    bool shownOnce_ = false;
};

}  // namespace ui

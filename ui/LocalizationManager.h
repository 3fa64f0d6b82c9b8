#pragma once

#include "host/engine/Component.h"
#include "host/engine/Sequence.h"

namespace ui {

// The language buttons: each asks for a locale by its place in the list of languages. A tap
// while an earlier one is still waiting for the texts to load is ignored, so the first wins.
class LocalizationManager : public engine::ComponentOf<LocalizationManager> {
  public:
    void ChangeLocale(int localeId);

    bool changing() const { return active; }

  protected:
    // A change cut short by the popup going away must not block every later one.
    void Disabled() override { active = false; }

  private:
    engine::Sequence Change(int localeId);

    bool active = false;
};

}  // namespace ui

/*
 * Builds the controls page and wires it by name: each binding label found under the card goes into
 * the ControlsManager added to the page, and each row's button action calls back into that
 * component with the row's index.
 */
#include "content/screens/ControlsMenu.h"

#include <string>

#include "content/ScenePanels.h"
#include "host/text/LocalizationBinding.h"
#include "ui/ControlsManager.h"

namespace content::screens {

void BuildControlsMenu(panels::ScenePanels& panels) {
    panels.Build("ControlsMenu");
    engine::SceneObject* page = panels.Find("ControlsMenu", "ControlsMenu");
    if (page == nullptr) return;
    auto& controls = page->AddComponent<::ui::ControlsManager>();
    // In the order of the actions.
    const char* rows[] = {"Up", "Down", "Left", "Right", "Confirm", "Back", "Pause"};
    // The row's place in the list is both its label slot and the number given to Choose: "Left" is
    // 2, so its action is "ChooseControl2". A new action needs a name here at the same position.
    engine::Handle<::ui::ControlsManager> ch = &controls;
    for (int i = 0; i < static_cast<int>(engine::kActionCount); ++i) {
        controls.bindingLabels[static_cast<size_t>(i)] = panels.Get<text::LocalizationBinding>(
            "ControlsMenu", std::string("Card/") + rows[i] + "/Binding");
        panels.Register("ChooseControl" + std::to_string(i), [ch, i] { ch->Choose(i); });
    }
    controls.status = panels.Get<text::LocalizationBinding>("ControlsMenu", "Card/Status");
    panels.Register("ResetControls", [ch] { ch->ResetToDefaults(); });
}

}  // namespace content::screens

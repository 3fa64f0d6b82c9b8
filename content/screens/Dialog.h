#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Engine.h"

namespace ui {
class DialogManager;
class WidgetManager;
struct DialogPack;
}  // namespace ui

namespace engine {
class Engine;
}

namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// Where the dialog packs live: content/data/dialogs, one pack a file.
std::string DialogPacksDir();
// The packs of DialogPacksDir(), read once for `e` and kept with its game state, which lasts
// across scenes, so a scene built for every run does not read and parse them again; read
// afresh when there is no game state.
std::vector<std::shared_ptr<const ::ui::DialogPack>> GameDialogPacks(engine::Engine& e);
// The pack named `name` among `packs`, or null.
std::shared_ptr<const ::ui::DialogPack> FindDialogPack(
    const std::vector<std::shared_ptr<const ::ui::DialogPack>>& packs, std::string_view name);

// The dialog box over everything (its layout in content/panels/Dialog.json): a portrait
// standing on a wooden box with the line in it, popping in and shrinking away on "Close". Its
// manager reads every pack of the content.
::ui::DialogManager& BuildDialog(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);

}  // namespace content::screens

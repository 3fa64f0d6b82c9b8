/*
 * Connects the collected-item popup to its manager, which lives on the widget manager's object and
 * is given the row container, the row and the optional note.
 */
#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/text/LocalizationBinding.h"
#include "shop/CollectedManager.h"
#include "ui/WidgetManager.h"

namespace content::screens {

void WireCollectedItem(panels::ScenePanels& panels, ::ui::WidgetManager& widgets) {
    auto& collected = widgets.object().AddComponent<shop::CollectedManager>();
    collected.collectedItemsParent = panels.Find("CollectedItem", "Card/Rows");
    collected.collectedItemUI = panels.Find("CollectedItem", "Card/Rows/Row");
    if (engine::SceneObject* line = panels.Find("CollectedItem", "Card/TMPnote"))
        collected.note = line->GetComponent<text::LocalizationBinding>();
    engine::Handle<shop::CollectedManager> ch = &collected;
    // The handle is checked at each press, so closing does nothing once the manager is gone.
    panels.Register("CloseCollectedItem", [ch] {
        if (shop::CollectedManager* c = ch.Get()) c->HidePopup();
    });
}

}  // namespace content::screens

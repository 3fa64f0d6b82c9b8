/*
 * Builds the reward popup's rows by filling in one template and copying it for each item, then
 * opens the popup through the widget manager. The handles of the copies gather in spawnedItems
 * until HidePopup passes them to a delayed removal. A missing template is logged, and the popup is
 * still opened without rows.
 */
#include "shop/CollectedManager.h"

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/Sequence.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "ui/WidgetManager.h"

namespace shop {

ui::WidgetManager* CollectedManager::Widgets() {
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
    return widgetManager.Get();
}

void CollectedManager::FirstFrame() {
    Widgets();
}

void CollectedManager::ShowPopup(const std::vector<CollectedItem>& collectedItems,
                                 std::string_view noteKey) {
    engine::SceneObject* row = collectedItemUI.Get();
    engine::SceneObject* parent = collectedItemsParent.Get();
    if (!row || !parent) {
        engine::LogError("rewards: the reward popup has no row template or no place for rows");
    } else {
        auto* label = row->GetComponentInChildren<uikit::Label>(true);
        auto* image = row->GetComponentInChildren<uikit::Image>(true);
        // Each copy starts with its item's values: amounts of 100 and 0 give one row reading "100"
        // and one with an empty label.
        for (const CollectedItem& item : collectedItems) {
            // The template is set for each entry and then copied.
            if (label) label->SetText(item.amount > 0 ? std::to_string(item.amount) : "");
            if (image) image->SetSprite(item.sprite);
            engine::SceneObject& copy = engine().Copy(*row, parent);
            // Switched on explicitly, so the row shows even when the template itself is kept
            // inactive.
            copy.SetActive(true);
            spawnedItems.push_back(copy.handle());
        }
    }
    if (text::LocalizationBinding* line = note.Get()) {
        line->object().SetActive(!noteKey.empty());
        if (!noteKey.empty()) line->SetEntry(noteKey);
    }
    if (ui::WidgetManager* w = Widgets()) w->SetCollectedItem(true);
}

void CollectedManager::HidePopup() {
    if (ui::WidgetManager* w = Widgets()) w->SetCollectedItem(false);
    // The rows go once the popup has faded out, in real time: the game may be paused under it.
    StartSequence(RemoveRows(std::move(spawnedItems)));
    // A moved-from vector is valid but its content is not specified; clearing it makes sure the
    // next popup starts from an empty list.
    spawnedItems.clear();
}

// Takes the rows by value, so the sequence owns its list during the wait. Rows of a popup opened
// meanwhile go into spawnedItems and are not touched here.
engine::Sequence CollectedManager::RemoveRows(
    std::vector<engine::Handle<engine::SceneObject>> rows) {
    co_await engine::WaitReal(0.4f);
    for (auto& r : rows)
        if (engine::SceneObject* o = r.Get()) engine().Destroy(*o);
}

}  // namespace shop

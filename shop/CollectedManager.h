#pragma once

#include <string_view>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"
#include "shop/CollectedItem.h"

namespace ui {
class WidgetManager;
}

namespace shop {

// The reward popup: one row (a picture and an amount) per thing received. It only shows; the
// giver has already credited what it gives.
class CollectedManager : public engine::ComponentOf<CollectedManager> {
  public:
    engine::Handle<engine::SceneObject> collectedItemsParent;
    engine::Handle<engine::SceneObject> collectedItemUI;  // the row template
    // A line under the rows saying why ("A welcome-back gift!"); hidden when not asked for.
    engine::Handle<text::LocalizationBinding> note;

    // Adds a row per entry, in order, and opens the popup. `noteKey`: a locale key for the
    // line under the rows, or none.
    void ShowPopup(const std::vector<CollectedItem>& collectedItems, std::string_view noteKey = {});
    void HidePopup();

    // The rows made so far and not yet removed.
    const std::vector<engine::Handle<engine::SceneObject>>& rows() const { return spawnedItems; }

    void Handles(engine::HandleVisitor& map) override {
        map(collectedItemsParent);
        map(collectedItemUI);
        map(note);
    }

  protected:
    void FirstFrame() override;

  private:
    engine::Sequence RemoveRows(std::vector<engine::Handle<engine::SceneObject>> rows);
    ui::WidgetManager* Widgets();

    engine::Handle<ui::WidgetManager> widgetManager;
    std::vector<engine::Handle<engine::SceneObject>> spawnedItems;
};

}  // namespace shop

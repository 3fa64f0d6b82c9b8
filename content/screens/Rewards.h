#pragma once

#include <string>

namespace engine {
class SceneObject;
}
namespace shop {
class QuestMenuItem;
}
namespace ui {
class WidgetManager;
}
namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The reward popup (content/panels/CollectedItem.json): its manager sits on the screen
// manager's object, so the rows can be removed after the popup has faded out.
void WireCollectedItem(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);

// A quest row template (the shape QuestRow): its parts handed to a QuestMenuItem, and its
// collect button bound to the row's own item.
shop::QuestMenuItem* AttachQuestRow(engine::SceneObject* row);
// The quest list, and the completed and failed panels of a set.
void WireQuestScreens(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);
// The main menu's badge of open quests.
void WireQuestBadge(panels::ScenePanels& panels);
// The notices over a run when a quest is passed (content/panels/QuestToast.json).
void WireQuestToasts(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);
// The end-of-run screen (content/panels/EndGame.json) and its free-stars button.
void WireEndGame(panels::ScenePanels& panels);
// A button that pays for a rewarded ad: disabled while no ad can be shown.
void OfferForAnAd(engine::SceneObject* button);
// The daily reward popup (content/panels/DaysInRow.json) and the amount of each day.
void WireDaysInRow(panels::ScenePanels& panels);
// The rate-the-game popup; the game's page comes from content/data/Store.json.
void WireRateUs(panels::ScenePanels& panels);
std::string StoreAddress();

}  // namespace content::screens

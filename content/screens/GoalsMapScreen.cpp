/*
 * Fills the goals popup with one card per goal of the chain and wires the new-goal card. Each map
 * card is a copy of the layout's row, and three components on it share the same labels and
 * objects. The number of freed animals, taken from the game state, sets the progress line and the
 * main menu's icon. The paging buttons and the cards share one handle to the scroll list.
 */
#include "content/screens/GoalsMapScreen.h"

#include <string>
#include <string_view>

#include "content/Animals.h"
#include "content/Goals.h"
#include "content/ScenePanels.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/ScrollSnap.h"
#include "progress/MainManager.h"
#include "ui/AnimalsList.h"
#include "ui/GoalItem.h"
#include "ui/GoalsItem.h"
#include "ui/GoalsMap.h"
#include "ui/GoalsMapCard.h"
#include "ui/GoalsProgressMarker.h"
#include "ui/NewGoalItem.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

// How tall an animal stands on a card, in canvas units to its figure's unit.
constexpr float kGoalCardPixelsPerUnit = 170.f;

// Walks down one child per path segment. For "InfoBar/TMPreward" the first pass finds "InfoBar"
// and leaves "TMPreward"; the second finds that and leaves nothing, which ends the loop. An empty
// path gives the card itself, and a missing child ends the walk with null.
engine::SceneObject* GoalCardObject(engine::SceneObject& card, std::string_view path) {
    engine::SceneObject* o = &card;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        o = o->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

template <class T>
T* GoalCardPart(engine::SceneObject& card, std::string_view path) {
    // Searches from the given card, not through the panel by name, because the cards are copies of
    // one template and hold the same child names. Null when either the object or the component is
    // missing.
    engine::SceneObject* o = GoalCardObject(card, path);
    return o ? o->GetComponent<T>() : nullptr;
}

// Expects a fresh copy of the row, since it adds its components without looking for earlier ones.
// Parts missing from the layout leave null fields.
void FillGoalCard(engine::Engine& e, engine::SceneObject& card, const progress::Goal& goal,
                  int index, engine::Handle<uikit::ScrollSnap> list) {
    auto& item = card.AddComponent<::ui::GoalItem>();
    item.goal = goal;
    item.TMPreward = GoalCardPart<uikit::Label>(card, "InfoBar/TMPreward");
    item.TMPgoal = GoalCardPart<uikit::Label>(card, "InfoBar/TMPgoal");
    item.infoBar = GoalCardObject(card, "InfoBar");
    item.aura = GoalCardObject(card, "Aura");

    engine::SceneObject* figure = GoalCardObject(card, "Figure");
    auto& look = card.AddComponent<::ui::GoalsItem>();
    look.goal = goal;
    // The card's labels as this component names them: the reward under `TMPgoal`.
    look.TMPgoal = item.TMPreward;
    look.TMPreward = item.TMPgoal;
    look.aura = GoalCardPart<uikit::Image>(card, "Aura");
    // The figure is built from the goal's skin under the card's own Figure object; without that
    // object the skeleton stays unset.
    if (figure != nullptr)
        look.skeleton = &BuildAnimalFigureUi(e, *figure, goal.skin, kGoalCardPixelsPerUnit);
    if (auto* name = GoalCardPart<text::LocalizationBinding>(card, "TMPname"))
        name->SetEntry(goal.goalName);

    auto& state = card.AddComponent<::ui::GoalsMapCard>();
    state.index = index;
    // The index counts goals from 0 and the page counts the cover too: the third goal has index 2
    // and page 3.
    state.page = index + 1;  // after the cover
    state.list = list;
    state.freed = GoalCardObject(card, "Freed");
    state.lock = GoalCardObject(card, "Lock");
    state.marker = GoalCardObject(card, "Marker");
    state.cage = GoalCardObject(card, "Cage");
    state.figure = figure;
    state.aura = look.aura;
    if (engine::SceneObject* marker = state.marker.Get())
        marker->AddComponent<::ui::GoalsProgressMarker>();
}

}  // namespace

// Needs both the popup and its list; if either is missing it returns before registering the
// actions. The MainMenu panel should be built earlier, as its icon is set here and skipped when
// not found.
void BuildGoalsMap(panels::ScenePanels& p, ::ui::WidgetManager& widgets) {
    p.Build("GoalsMap");
    engine::SceneObject* popup = p.Find("GoalsMap", "GoalsMap");
    engine::SceneObject* listObject = p.Find("GoalsMap", "Card/Animals");
    if (popup == nullptr || listObject == nullptr) return;
    widgets.GoalsMap = popup;
    engine::Engine& e = popup->engine();
    // Kept as a handle because the cards and the button actions hold on to it after this function
    // returns.
    engine::Handle<uikit::ScrollSnap> list = listObject->GetComponent<uikit::ScrollSnap>();
    listObject->AddComponent<::ui::AnimalsList>().scroll = list;

    auto& map = popup->AddComponent<::ui::GoalsMap>();
    const auto& chain = GoalChain();
    for (size_t i = 0; i < chain.size(); ++i) {
        engine::SceneObject* card = p.AddRow("GoalsMap", "Card/Animals/Pages/Goal");
        // Without a row no later goal gets a card either, so goalItems stays in step with the
        // chain: entry i is the card of goal i.
        if (card == nullptr) break;
        FillGoalCard(e, *card, chain[i], static_cast<int>(i), list);
        map.goalItems.emplace_back(card);
    }

    const auto* state = e.Find<progress::MainManager>();
    // Without a game state the map is shown as if nothing had been freed.
    const int current = state ? state->currentGoal : 0;
    // With a chain of 10, a stored goal of 12 is held to 10 and the line gets "10" and "10"; a
    // stored -1 becomes 0.
    const int total = static_cast<int>(chain.size());
    // Held in the chain: records are checked at load, but the state may change after.
    const int freed = current < 0 ? 0 : current > total ? total : current;
    // The same freed count is also the index of the next animal. That index is valid only while it
    // is below the total, so a finished or empty chain takes the general icon instead.
    if (auto* line = p.Get<text::LocalizationBinding>("GoalsMap", "Card/TMPfreed"))
        line->SetArguments({std::to_string(freed), std::to_string(total)});
    // The menu's button wears the head of the animal waiting to be freed.
    if (auto* icon = p.Get<uikit::Image>("MainMenu", "Goals/Icon"))
        icon->SetSprite(freed < total
                            ? "animal_" + KnownAnimal(chain[static_cast<size_t>(freed)].skin) +
                                  "_head"
                            : "icon_goals");

    engine::Handle<::ui::WidgetManager> wh = &widgets;
    // Opening and closing go through the widget manager, which was given the popup above.
    p.Register("OpenGoalsMap", [wh] { wh->SetGoalsMap(true); });
    p.Register("CloseGoalsMap", [wh] { wh->SetGoalsMap(false); });
    p.Register("PreviousGoal", [list] {
        if (uikit::ScrollSnap* s = list.Get()) s->PreviousPage();
    });
    p.Register("NextGoal", [list] {
        if (uikit::ScrollSnap* s = list.Get()) s->NextPage();
    });
}

// Does not build the NewGoal panel, only looks its parts up, so the panel has to be built first.
// Without the card nothing is wired.
void WireNewGoal(panels::ScenePanels& p) {
    engine::SceneObject* card = p.Find("NewGoal", "Card");
    if (card == nullptr) return;
    auto& item = card->AddComponent<::ui::NewGoalItem>();
    item.TMPreward = p.Get<uikit::Label>("NewGoal", "Card/InfoBar/TMPreward");
    item.TMPgoal = p.Get<uikit::Label>("NewGoal", "Card/InfoBar/TMPgoal");
    item.infoBar = p.Find("NewGoal", "Card/InfoBar");
    item.aura = p.Find("NewGoal", "Card/Aura");
    item.allDone = p.Find("NewGoal", "Card/AllDone");
    if (engine::SceneObject* figure = p.Find("NewGoal", "Card/Figure")) {
        const auto& chain = GoalChain();
        // The figure needs some skin to be built with, so it starts as the chain's first animal,
        // or as the fox when the chain is empty.
        item.skeleton = &BuildAnimalFigureUi(card->engine(), *figure,
                                             chain.empty() ? "fox" : chain.front().skin,
                                             kGoalCardPixelsPerUnit);
    }
    item.name = p.Get<text::LocalizationBinding>("NewGoal", "Card/TMPname");
}

}  // namespace content::screens

/*
 * Connects the quest popup, the daily result panels, the menu badge and the quest toasts to the
 * shop and progress components that run them. Each Wire function looks objects up by panel name
 * and path, adds the component and fills in its handles; the panels must have been built by then,
 * as nothing here builds them. Button presses come back through actions registered by name, which
 * reach their component through a handle and do nothing when it is empty.
 */
#include <string>

#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/engine/Log.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "progress/DaysInRowTimer.h"
#include "shop/DailyResult.h"
#include "shop/QuestMenuItem.h"
#include "shop/QuestNotificationManager.h"
#include "shop/QuestsMenu.h"
#include "shop/QuestsProgress.h"
#include "shop/RemainedQuestsCounter.h"
#include "ui/WidgetManager.h"

namespace content::screens {

namespace {

// A part the row's file lacks is told once, by its path: the row still shows what it has.
void MissingRowPart(std::string_view path) {
    // The copy into a std::string is needed because a string_view cannot be joined to a literal
    // with +.
    engine::LogWarning("quest row: no \"" + std::string(path) + "\" in the row's panel");
}

// Walks the path one child at a time from the row and returns the component of type T found at its
// end. "Reward/TMPreward" first looks up "Reward", keeps "TMPreward" as the rest, looks that up
// inside it and stops on the empty rest. A missing child and a child without the component both
// give an empty handle and the same warning, which names the whole path.
template <class T>
engine::Handle<T> QuestRowPart(engine::SceneObject& row, std::string_view path) {
    engine::SceneObject* o = &row;
    for (std::string_view rest = path; !rest.empty() && o;) {
        const auto slash = rest.find('/');
        o = o->FindChild(rest.substr(0, slash));
        // Without this test for npos, slash + 1 would wrap round to 0 and the last name would be
        // looked up for ever.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    T* part = o ? o->GetComponent<T>() : nullptr;
    if (!part) MissingRowPart(path);
    return part;
}

// Takes a direct child's name, not a path: unlike QuestRowPart it does not split at slashes.
engine::SceneObject* QuestRowObject(engine::SceneObject& row, std::string_view name) {
    engine::SceneObject* o = row.FindChild(name);
    if (!o) MissingRowPart(name);
    return o;
}

}  // namespace

// Accepts null and returns null, so a lookup's result can be passed in unchecked. The returned
// item belongs to the row.
shop::QuestMenuItem* AttachQuestRow(engine::SceneObject* row) {
    if (!row) return nullptr;
    auto& item = row->AddComponent<shop::QuestMenuItem>();
    item.TMPreward = QuestRowPart<uikit::Label>(*row, "Reward/TMPreward");
    item.TMPprogress = QuestRowPart<uikit::Label>(*row, "TMPprogress");
    item.slider = QuestRowPart<uikit::Slider>(*row, "Bar");
    item.icon = QuestRowPart<uikit::Image>(*row, "Icon");
    item.localizedDescription = QuestRowPart<text::LocalizationBinding>(*row, "TMPdescription");
    item.reward = QuestRowObject(*row, "Reward");
    item.success = QuestRowObject(*row, "Success");
    item.getRewardButton = QuestRowObject(*row, "GetReward");
    // Added here rather than named in the file: each copy's button collects its own row.
    if (engine::SceneObject* collect = item.getRewardButton.Get())
        collect->AddComponent<uikit::Button>().OnClick(item, &shop::QuestMenuItem::GetReward);
    return &item;
}

void WireQuestScreens(panels::ScenePanels& panels, ::ui::WidgetManager& widgets) {
    (void)widgets;
    if (engine::SceneObject* popup = panels.Find("QuestMenu", "QuestMenu")) {
        auto& menu = popup->AddComponent<shop::QuestsMenu>();
        menu.parenContainer = panels.Find("QuestMenu", "Card/Rows");
        menu.menuItem = panels.Find("QuestMenu", "Card/Rows/Row");
        menu.TMPreward = panels.Get<uikit::Label>("QuestMenu", "Card/Bonus/TMPreward");
        // The template inside the container is wired once here, so the rows copied from it need no
        // wiring of their own.
        AttachQuestRow(menu.menuItem.Get());
        if (auto* bar = panels.Get<uikit::Slider>("QuestMenu", "Card/Progress"))
            bar->object().AddComponent<shop::QuestsProgress>().slider = bar;
        if (auto* timer = panels.Get<uikit::Label>("QuestMenu", "Card/TimeLeft/TMPtimer"))
            timer->object().AddComponent<progress::DaysInRowTimer>().TMPtimer = timer;
    }
    // Declared outside the blocks because the actions below are registered whether or not the
    // panels were found; a missing panel leaves its handle empty.
    engine::Handle<shop::DailyResult> done, failed;
    if (engine::SceneObject* p = panels.Find("DailyCompleted", "DailyCompleted")) {
        done = &p->AddComponent<shop::DailyResult>();
        done->TMPreward = panels.Get<uikit::Label>("DailyCompleted", "Card/Prize/TMPreward");
    }
    if (engine::SceneObject* p = panels.Find("DailyFailed", "DailyFailed"))
        failed = &p->AddComponent<shop::DailyResult>();
    OfferForAnAd(panels.Find("DailyFailed", "Card/OneMoreHour"));
    // The handle is captured by value and resolved at each press, since this function has long
    // returned by then.
    panels.Register("DailyGetReward", [done] {
        if (shop::DailyResult* d = done.Get()) d->GetReward();
    });
    // Both of the next actions act on the failed panel's result; the completed panel has only
    // "DailyGetReward".
    panels.Register("DailyAddHour", [failed] {
        if (shop::DailyResult* d = failed.Get()) d->AddHour();
    });
    panels.Register("DailyNewQuests", [failed] {
        if (shop::DailyResult* d = failed.Get()) d->GoToNewQuests();
    });
}

void WireQuestBadge(panels::ScenePanels& panels) {
    // The counter sits on the label's parent, the badge itself, and holds the label only as the
    // place for its number.
    if (auto* count = panels.Get<uikit::Label>("MainMenu", "Quests/Badge/TMPquestsCount"))
        if (engine::SceneObject* badge = count->object().parent())
            badge->AddComponent<shop::RemainedQuestsCounter>().TMPquestsCount = count;
}

void WireQuestToasts(panels::ScenePanels& panels, ::ui::WidgetManager& widgets) {
    // The manager lives on the screen manager's object and not on the toast panel; the panel
    // supplies only the parent and the toast to show.
    auto& toasts = widgets.object().AddComponent<shop::QuestNotificationManager>();
    toasts.questItemParent = panels.Find("QuestToast", "QuestToasts");
    toasts.questItem = panels.Find("QuestToast", "QuestToasts/Toast");
    // Long enough to be read between two hops.
    toasts.lifetime = 1.6f;
}

}  // namespace content::screens

#include "progress/DaysInRow.h"

#include <iterator>

#include "content/ScenePanels.h"
#include "content/screens/Rewards.h"
#include "host/text/LocalizationBinding.h"

namespace content::screens {

namespace {

// What each day of the streak pays, a little more each day. A streak that reaches six starts
// again at day 1 before its popup opens, so five days are ever offered.
constexpr std::int32_t kDayRewards[] = {50, 75, 100, 150, 200};

}  // namespace

void WireDaysInRow(panels::ScenePanels& panels) {
    engine::SceneObject* popup = panels.Find("DaysInRow", "DaysInRow");
    if (!popup) return;
    auto& days = popup->AddComponent<progress::DaysInRow>();
    days.container = panels.Find("DaysInRow", "Card/Days");
    days.body = panels.Get<text::LocalizationBinding>("DaysInRow", "Card/Body");
    engine::Handle<progress::DaysInRow> dh = &days;
    for (int i = 0; i < static_cast<int>(std::size(kDayRewards)); ++i) {
        const std::string day = std::to_string(i + 1);
        const std::int32_t amount = kDayRewards[i];
        days.days.push_back({i + 1, amount});
        if (auto* title =
                panels.Get<text::LocalizationBinding>("DaysInRow", "Day" + day + "/Face/Title"))
            title->SetArguments({day});
        panels.Register("TakeDay" + day, [dh, amount] {
            if (progress::DaysInRow* d = dh.Get()) d->GetReward(amount);
        });
    }
}

}  // namespace content::screens

#include <vector>

#include "content/Ads.h"
#include "content/ScenePanels.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "services/HouseAdScreen.h"

namespace content {

using engine::SceneObject;

// The banner (content/panels/HouseAdBanner.json): one icon a card, copied from the file's
// template, and the line the screen fills.
void BuildHouseAdBanner(panels::ScenePanels& panels, services::HouseAdScreen& screen,
                        const std::vector<HouseAdCardData>& cards) {
    panels.Build("HouseAdBanner");
    engine::Handle<services::HouseAdScreen> sh = &screen;
    panels.Register("BannerClick", [sh] { sh->BannerClick(); });
    screen.cards.reserve(cards.size());
    std::vector<engine::Handle<SceneObject>> icons;
    for (const HouseAdCardData& data : cards) {
        SceneObject* icon = panels.AddRow("HouseAdBanner", "Icon");
        if (!icon) break;
        icon->name = "Icon_" + data.name;
        if (auto* image = icon->GetComponent<uikit::Image>()) image->SetSprite(data.icon);
        icon->SetActive(false);
        icons.emplace_back(icon);
    }
    if (auto* line = panels.Get<uikit::Label>("HouseAdBanner", "TMPbanner"))
        screen.TMPbanner = &line->object().AddComponent<text::LocalizationBinding>();
    screen.banner = panels.Find("HouseAdBanner", "HouseAdBanner");
    // The card screen adds the cards; the banner's icons are matched to them in order.
    screen.bannerIcons = std::move(icons);
}

}  // namespace content

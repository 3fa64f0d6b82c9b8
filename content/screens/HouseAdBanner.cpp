#include <vector>

#include "content/Ads.h"
#include "content/Ui.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "services/HouseAdScreen.h"

namespace content {

namespace pal = ui::palette;
using engine::SceneObject;

// The banner: a slim strip along the bottom edge with the card's icon, its one line and the
// "Ad" tag.
void BuildHouseAdBanner(engine::Engine& e, SceneObject& canvas, services::HouseAdScreen& screen,
                        const std::vector<HouseAdCardData>& cards) {
    engine::Handle<services::HouseAdScreen> sh = &screen;
    SceneObject& strip = ui::Box(e, canvas, "HouseAdBanner", {0.5f, 0.f}, {}, {1080.f, 120.f});
    ui::Picture(strip, "", pal::kForest.WithAlpha(0.96f));
    SceneObject& edge = ui::Box(e, strip, "Edge", {0.5f, 1.f}, {}, {1080.f, 6.f});
    ui::Picture(edge, "", pal::kGold);
    screen.cards.reserve(cards.size());
    std::vector<engine::Handle<SceneObject>> icons;
    for (const HouseAdCardData& data : cards) {
        SceneObject& icon =
            ui::Box(e, strip, "Icon_" + data.name, {0.f, 0.5f}, {30.f, 0.f}, {96.f, 96.f});
        ui::Picture(icon, data.icon).preserveAspect = true;
        icon.SetActive(false);
        icons.emplace_back(&icon);
    }
    uikit::Label& line = ui::LocalText(e, strip, "TMPbanner", "", 42.f, pal::kCream, {0.f, 0.5f},
                                       {150.f, 2.f}, {700.f, 90.f});
    line.hAlign = uikit::HAlign::Left;
    screen.TMPbanner = line.object().GetComponent<text::LocalizationBinding>();
    SceneObject& tag = ui::Box(e, strip, "Tag", {1.f, 0.5f}, {-24.f, 0.f}, {180.f, 64.f});
    ui::Picture(tag, "hud_pill");
    ui::LocalText(e, tag, "Text", "ad_tag", 30.f, pal::kCream, {0.5f, 0.5f}, {0.f, 2.f},
                  {166.f, 56.f});
    strip.AddComponent<uikit::Button>().OnClick([sh] { sh->BannerClick(); });
    strip.SetActive(false);
    screen.banner = &strip;
    // The card screen adds the cards; the banner's icons are matched to them in order.
    screen.bannerIcons = std::move(icons);
}

}  // namespace content

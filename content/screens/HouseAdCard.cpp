#include <string>

#include "content/Ads.h"
#include "content/Ui.h"
#include "content/screens/HouseAdScreens.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "services/HouseAdScreen.h"

namespace content {
namespace {

namespace pal = ui::palette;
using engine::SceneObject;
using engine::Vec2;

// Over the popups and the leaves of every scene.
constexpr int kHouseAdOrder = 1000;
constexpr Vec2 kAdCardSize{920.f, 1420.f};
constexpr Vec2 kAdArtSize{800.f, 620.f};
constexpr engine::Color kAdGreyed{0.62f, 0.62f, 0.6f, 1.f};

text::LocalizationBinding& Binding(uikit::Label& label) {
    return *label.object().GetComponent<text::LocalizationBinding>();
}

// The full-screen card: the "Ad" tag, the art of each card (one shown at a time), the title
// and the line under it, the seconds left on a disc, and the close controls.
void BuildHouseAdCard(engine::Engine& e, SceneObject& canvas, services::HouseAdScreen& screen,
                      const std::vector<HouseAdCardData>& cards) {
    engine::Handle<services::HouseAdScreen> sh = &screen;
    SceneObject& panel = ui::Fill(e, canvas, "HouseAd");
    // The veil takes every touch that misses the card's controls.
    ui::Veil(e, panel, pal::kForest.WithAlpha(0.94f));
    SceneObject& card = ui::Box(e, panel, "Card", {0.5f, 0.5f}, {0.f, 20.f}, kAdCardSize);
    ui::Picture(card, "panel_tall");

    SceneObject& art = ui::Box(e, card, "Art", {0.5f, 1.f}, {0.f, -70.f}, kAdArtSize);
    for (const HouseAdCardData& data : cards) {
        SceneObject& group = ui::Fill(e, art, data.name);
        ui::Veil(e, group, data.sky);
        for (const HouseAdCardData::Picture& p : data.pictures) {
            SceneObject& o = ui::Box(e, group, p.sprite, {0.5f, 0.5f}, p.at, p.size);
            o.localEulerAngles = {0.f, 0.f, p.angle};
            ui::Picture(o, p.sprite).preserveAspect = true;
        }
        group.SetActive(false);
        screen.cards.push_back({data.title, data.body, data.banner, &group});
    }
    // Pressing the art is the ad's click.
    art.AddComponent<uikit::Button>().OnClick([sh] { sh->Click(); });

    SceneObject& tag = ui::Box(e, card, "Tag", {0.f, 1.f}, {40.f, -30.f}, {230.f, 80.f});
    ui::Picture(tag, "hud_pill");
    ui::LocalText(e, tag, "Text", "ad_tag", 38.f, pal::kCream, {0.5f, 0.5f}, {0.f, 2.f},
                  {210.f, 70.f});

    SceneObject& disc = ui::Box(e, card, "Countdown", {1.f, 1.f}, {10.f, 40.f}, {170.f, 170.f});
    ui::Picture(disc, "countdown_disc");
    screen.countdown = &disc;
    screen.TMPcount = &ui::Text(e, disc, "TMPcount", "", 100.f, pal::kGold, {0.5f, 0.5f},
                                {0.f, 4.f}, {150.f, 140.f});

    uikit::Label& title = ui::LocalText(e, card, "TMPtitle", "", 66.f, pal::kInk, {0.5f, 1.f},
                                        {0.f, -720.f}, {820.f, 120.f});
    screen.TMPtitle = &Binding(title);
    uikit::Label& body = ui::LocalText(e, card, "TMPbody", "", 50.f, pal::kInk, {0.5f, 1.f},
                                       {0.f, -850.f}, {780.f, 230.f});
    body.wrap = true;
    screen.TMPbody = &Binding(body);

    // Before the time is up: a greyed close that gives up the reward.
    SceneObject& skip = ui::Box(e, card, "Skip", {0.5f, 0.f}, {0.f, 110.f}, {700.f, 150.f});
    ui::Picture(skip, "hud_pill", kAdGreyed);
    ui::Picture(ui::Box(e, skip, "Icon", {0.f, 0.5f}, {40.f, 2.f}, {80.f, 80.f}), "icon_close",
                kAdGreyed)
        .preserveAspect = true;
    uikit::Label& skipText =
        ui::LocalText(e, skip, "Caption", "ad_reward_after", 48.f, pal::kCream.WithAlpha(0.8f),
                      {0.5f, 0.5f}, {40.f, 2.f}, {560.f, 110.f});
    skip.AddComponent<uikit::Button>().OnClick([sh] { sh->Close(); });
    screen.skipButton = &skip;
    screen.TMPskip = &Binding(skipText);

    // Once it is: the reward line and a close.
    uikit::Label& earned = ui::LocalText(e, card, "RewardEarned", "ad_reward_ready", 58.f,
                                         pal::kLeafDark, {0.5f, 0.f}, {0.f, 280.f}, {760.f, 90.f});
    screen.rewardEarned = &earned.object();
    uikit::Button& close = ui::WideButton(e, card, "Close", "btn_green", "ad_close", {0.5f, 0.f},
                                          {0.f, 110.f}, {560.f, 150.f});
    close.OnClick([sh] { sh->Close(); });
    screen.closeButton = &close.object();

    panel.SetActive(false);
    screen.adPanel = &panel;
}

}  // namespace

// Declared in HouseAdBanner.cpp.
void BuildHouseAdBanner(engine::Engine& e, SceneObject& canvas, services::HouseAdScreen& screen,
                        const std::vector<HouseAdCardData>& cards);

void BuildHouseAdScreens(engine::Engine& e, SceneObject&,
                         const std::vector<HouseAdCardData>& cards) {
    SceneObject& canvas = ui::Canvas(e, "HouseAdCanvas", kHouseAdOrder);
    canvas.SetActive(false);
    canvas.KeepAcrossScenes();
    auto& screen = canvas.AddComponent<services::HouseAdScreen>();
    BuildHouseAdBanner(e, canvas, screen, cards);
    BuildHouseAdCard(e, canvas, screen, cards);
    canvas.SetActive(true);
}

}  // namespace content

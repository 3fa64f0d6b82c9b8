/*
 * Creates the house ads' canvas, builds the banner and the full-screen card on it, and hands their
 * parts to one HouseAdScreen. Each card's art becomes a group under Card/Art, and its texts go
 * into screen.cards beside a pointer to that group. Both builders walk the same card data in the
 * same order, which is what ties a banner icon to its card. The actions they register are bound
 * together at the end.
 */
#include <string>

#include "content/Ads.h"
#include "content/ScenePanels.h"
#include "content/Ui.h"
#include "content/screens/HouseAdScreens.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "services/HouseAdScreen.h"

namespace content {
namespace {

using engine::SceneObject;

// Over the popups and the leaves of every scene.
constexpr int kHouseAdOrder = 1000;

// The title and the line under it are set by the screen; their bindings start empty.
text::LocalizationBinding* BindHouseAdText(panels::ScenePanels& panels, std::string_view path) {
    // With no label at the path, no binding is added and the caller gets null.
    auto* label = panels.Get<uikit::Label>("HouseAd", path);
    return label ? &label->object().AddComponent<text::LocalizationBinding>() : nullptr;
}

// The card (content/panels/HouseAd.json) and the art of each card from content/ads, one shown
// at a time.
void BuildHouseAdCard(engine::Engine& e, panels::ScenePanels& panels,
                      services::HouseAdScreen& screen, const std::vector<HouseAdCardData>& cards) {
    panels.Build("HouseAd");
    engine::Handle<services::HouseAdScreen> sh = &screen;
    // Without the art holder no card is added to the screen, yet the buttons and text fields below
    // are still wired.
    if (SceneObject* art = panels.Find("HouseAd", "Card/Art")) {
        for (const HouseAdCardData& data : cards) {
            SceneObject& group = ui::Fill(e, *art, data.name);
            ui::Veil(e, group, data.sky);
            for (const HouseAdCardData::Picture& p : data.pictures) {
                SceneObject& o = ui::Box(e, group, p.sprite, {0.5f, 0.5f}, p.at, p.size);
                o.localEulerAngles = {0.f, 0.f, p.angle};
                ui::Picture(o, p.sprite).preserveAspect = true;
            }
            // Each group starts hidden, so no art shows until one is switched on.
            group.SetActive(false);
            screen.cards.push_back({data.title, data.body, data.banner, &group});
        }
    }
    panels.Register("AdClick", [sh] { sh->Click(); });
    panels.Register("AdClose", [sh] { sh->Close(); });
    screen.countdown = panels.Find("HouseAd", "Card/Countdown");
    screen.TMPcount = panels.Get<uikit::Label>("HouseAd", "Card/Countdown/TMPcount");
    screen.TMPtitle = BindHouseAdText(panels, "Card/TMPtitle");
    screen.TMPbody = BindHouseAdText(panels, "Card/TMPbody");
    screen.skipButton = panels.Find("HouseAd", "Card/Skip");
    screen.TMPskip = panels.Get<text::LocalizationBinding>("HouseAd", "Card/Skip/Caption");
    screen.rewardEarned = panels.Find("HouseAd", "Card/RewardEarned");
    screen.closeButton = panels.Find("HouseAd", "Card/Close");
    screen.adPanel = panels.Find("HouseAd", "HouseAd");
}

}  // namespace

// Declared in HouseAdBanner.cpp.
void BuildHouseAdBanner(panels::ScenePanels& panels, services::HouseAdScreen& screen,
                        const std::vector<HouseAdCardData>& cards);

void BuildHouseAdScreens(engine::Engine& e, SceneObject&,
                         const std::vector<HouseAdCardData>& cards) {
    SceneObject& canvas = ui::Canvas(e, "HouseAdCanvas", kHouseAdOrder);
    // Stays off until the last step, so the screen is not live while its fields are still being
    // filled.
    canvas.SetActive(false);
    canvas.KeepAcrossScenes();
    auto& screen = canvas.AddComponent<services::HouseAdScreen>();
    auto& panels = canvas.AddComponent<panels::ScenePanels>();
    panels.AdoptCanvas(canvas);
    // The banner goes first: it reserves the room in screen.cards that the card builder then
    // fills.
    BuildHouseAdBanner(panels, screen, cards);
    BuildHouseAdCard(e, panels, screen, cards);
    // Has to follow both builders, since they register the actions to be bound.
    panels.BindActions();
    canvas.SetActive(true);
}

}  // namespace content

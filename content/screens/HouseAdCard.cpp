/*
 * Builds the house ad canvas: the banner, the full card with one group of art per ad, and the test
 * that tells whether an ad's offer still applies. The banner is built before the card, and its
 * icons pair with the screen's cards by order. The offer tests are kept with the cards and look
 * the game state up when called, because the canvas outlives the scene that made it.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "content/Ads.h"
#include "content/ScenePanels.h"
#include "content/Skins.h"
#include "content/Ui.h"
#include "content/screens/HouseAdScreens.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "services/HouseAdScreen.h"
#include "ui/WidgetManager.h"

namespace content {
namespace {

using engine::SceneObject;

// Over the popups and the leaves of every scene.
constexpr int kHouseAdOrder = 1000;

// The title and the line under it are set by the screen; their bindings start empty.
text::LocalizationBinding* BindHouseAdText(panels::ScenePanels& panels, std::string_view path) {
    // Null when the label is not in the layout. The binding is added here, so this is for labels
    // that have none yet; the skip caption below already carries its own.
    auto* label = panels.Get<uikit::Label>("HouseAd", path);
    return label ? &label->object().AddComponent<text::LocalizationBinding>() : nullptr;
}

// Exact match, including case; an empty list contains nothing.
bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Asks for activity in the hierarchy, so a panel that is switched on under an inactive parent
// counts as closed.
bool PanelOpen(const ::ui::WidgetManager::Panel& panel) {
    return panel.Get() != nullptr && panel->activeInHierarchy();
}

// Whether a card's offer is open to the player now: nothing they own already, nothing on the
// screen they are looking at. Empty for a card that offers nothing.
std::function<bool()> OfferTest(engine::Engine& e, const std::string& offer) {
    // The returned tests run long after this call, so they copy the pointer and, for maps, the
    // name. The engine must outlive them.
    engine::Engine* engine = &e;
    if (offer.starts_with("map:")) {
        // The name is what follows the four characters of "map:", so "map:desert" asks whether
        // "desert" is missing from the available maps. Without a game state the offer is closed.
        return [engine, map = offer.substr(4)] {
            const auto* state = engine->Find<progress::MainManager>();
            return state != nullptr && !Contains(state->availableMaps->maps, map);
        };
    }
    if (offer == "skins") {
        // Open while at least one skin of the catalogue is not owned, unless the shop is already
        // on screen. A scene without a widget manager counts as having no shop open.
        return [engine] {
            const auto* state = engine->Find<progress::MainManager>();
            if (state == nullptr) return false;
            if (const auto* widgets = engine->Find<::ui::WidgetManager>();
                widgets && PanelOpen(widgets->SkinsShop))
                return false;
            return std::any_of(SkinCatalogue().begin(), SkinCatalogue().end(), [&](const auto& s) {
                return !Contains(*state->availableSkins, s.name);
            });
        };
    }
    if (offer == "quests") {
        // Open while some quest is not passed. Finished quests or an open quest menu close it
        // first, and an empty quest list closes it too, since there is then nothing left to pass.
        return [engine] {
            const auto* state = engine->Find<progress::MainManager>();
            if (state == nullptr) return false;
            if (const auto* quests = engine->Find<progress::QuestManager>();
                quests && quests->isFinished)
                return false;
            if (const auto* widgets = engine->Find<::ui::WidgetManager>();
                widgets && PanelOpen(widgets->QuestMenu))
                return false;
            const auto& all = state->questsProgress->quests;
            return std::any_of(all.begin(), all.end(), [](const auto& q) { return !q.isPassed; });
        };
    }
    // An offer text that matches none of the forms above ends here as well, and is treated like a
    // card that offers nothing.
    return {};
}

// The card (content/panels/HouseAd.json) and the art of each card from content/ads, one shown
// at a time.
void BuildHouseAdCard(engine::Engine& e, panels::ScenePanels& panels,
                      services::HouseAdScreen& screen, const std::vector<HouseAdCardData>& cards) {
    // The panel must be built before the lookups below, which find its parts by path.
    panels.Build("HouseAd");
    engine::Handle<services::HouseAdScreen> sh = &screen;
    if (SceneObject* art = panels.Find("HouseAd", "Card/Art")) {
        // Cards are added in the order of the data, the same order the banner's icons were made
        // in, so entry i of both belongs to the same ad. Skipping an entry here would shift the
        // pairs.
        for (const HouseAdCardData& data : cards) {
            SceneObject& group = ui::Fill(e, *art, data.name);
            // The sky goes in before the pictures, so that they are drawn over it.
            ui::Veil(e, group, data.sky);
            for (const HouseAdCardData::Picture& p : data.pictures) {
                SceneObject& o = ui::Box(e, group, p.sprite, {0.5f, 0.5f}, p.at, p.size);
                o.localEulerAngles = {0.f, 0.f, p.angle};
                ui::Picture(o, p.sprite).preserveAspect = true;
            }
            // Each group starts hidden, as they all fill the same art area and would cover one
            // another.
            group.SetActive(false);
            screen.cards.push_back(
                {data.title, data.body, data.banner, &group, OfferTest(e, data.offer)});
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

// Meant to be called once, since the canvas it makes is kept across scenes and a second call would
// add another.
void BuildHouseAdScreens(engine::Engine& e, SceneObject&,
                         const std::vector<HouseAdCardData>& cards) {
    SceneObject& canvas = ui::Canvas(e, "HouseAdCanvas", kHouseAdOrder);
    // Inactive while it is wired, so the components find their fields and cards filled in when the
    // canvas is switched on at the end.
    canvas.SetActive(false);
    canvas.KeepAcrossScenes();
    auto& screen = canvas.AddComponent<services::HouseAdScreen>();
    auto& panels = canvas.AddComponent<panels::ScenePanels>();
    panels.AdoptCanvas(canvas);
    BuildHouseAdBanner(panels, screen, cards);
    BuildHouseAdCard(e, panels, screen, cards);
    // Comes after both builders, because the banner and the card each register actions that the
    // buttons are bound to here.
    panels.BindActions();
    canvas.SetActive(true);
}

}  // namespace content

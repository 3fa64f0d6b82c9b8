/*
 * Builds the interface of the loading, main menu and game scenes and ties its elements to the
 * components behind them. Each builder makes the shared managers, builds its panels, hands them to
 * the screen manager, then finds elements by panel and path, gives them components and registers
 * named actions. BindActions comes after the last registration. The game scene takes two steps:
 * BuildGameScreens leaves the actions that need the run to ConnectGameScreens, which adds them and
 * binds. A lookup that finds nothing usually just skips its wiring, so a scene can lack a panel.
 */
#include "content/Screens.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/Leaves.h"
#include "content/ReplayPlayback.h"
#include "content/ScenePanels.h"
#include "content/Skins.h"
#include "content/screens/ControlsMenu.h"
#include "content/screens/DeveloperAidsScreen.h"
#include "content/screens/Dialog.h"
#include "content/screens/GoalsMapScreen.h"
#include "content/screens/IntroScreen.h"
#include "content/screens/Rewards.h"
#include "content/screens/SettingsMenu.h"
#include "content/screens/Tutorial.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "pickups/AbilityManager.h"
#include "progress/EnergyTimer.h"
#include "progress/MainManager.h"
#include "run/Countdown.h"
#include "run/GameFlowManager.h"
#include "run/GameLevel.h"
#include "run/LevelManager.h"
#include "run/MainMenuLevel.h"
#include "run/ReplayShelf.h"
#include "run/RunRecorder.h"
#include "services/Analytics.h"
#include "shop/BuyLifes.h"
#include "shop/DiamondsShop.h"
#include "shop/EnergyShop.h"
#include "shop/FreeDiamond.h"
#include "shop/MapsManager.h"
#include "shop/SkinShopManager.h"
#include "ui/BestScore.h"
#include "ui/CoinStat.h"
#include "ui/CoinsStat.h"
#include "ui/DiamondsStat.h"
#include "ui/EnergyBar.h"
#include "ui/GoalBar.h"
#include "ui/MenuOffers.h"
#include "ui/PadFocus.h"
#include "ui/PauseMenu.h"
#include "ui/PlayButton.h"
#include "ui/PopupBack.h"
#include "ui/PopupStack.h"
#include "ui/ScoreStat.h"
#include "ui/WidgetManager.h"

namespace content {

namespace {

using engine::Engine;
using engine::SceneObject;
using panels::ScenePanels;
using ::ui::WidgetManager;

// The skin shop's preview draws the figure 160 pixels to a world unit.
constexpr float kPreviewPixelsPerUnit = 160.f;

// The panels the screen manager switches, found by the element's name in the scene's panels.
struct WidgetSlot {
    const char* name;
    // A pointer to member, not to a panel: it is resolved against a concrete manager with
    // `widgets.*field`, so one constant table serves the manager of every scene.
    WidgetManager::Panel WidgetManager::*field;
};
// The table covers the panels of all scenes together, while each scene builds only some of them. A
// new switched panel needs a row here, with a name that matches its element exactly, or its field
// in the manager is not filled by HandPanelsToWidgets.
constexpr WidgetSlot kWidgetSlots[] = {
    {"MainMenu", &WidgetManager::MainMenu},
    {"PauseMenu", &WidgetManager::PauseMenu},
    {"EndGame", &WidgetManager::EndGame},
    {"RessurectPlayer", &WidgetManager::RessurectPlayer},
    {"SkinsShop", &WidgetManager::SkinsShop},
    {"BuyDiamonds", &WidgetManager::BuyDiamonds},
    {"RateUs", &WidgetManager::RateUs},
    {"Dialog", &WidgetManager::Dialog},
    {"BuyEnergy", &WidgetManager::BuyEnergy},
    {"CollectedItem", &WidgetManager::CollectedItem},
    {"DiamondsStats", &WidgetManager::DiamondsStats},
    {"GoalBar", &WidgetManager::GoalBar},
    {"EnergyBar", &WidgetManager::EnergyBar},
    {"StarsStats", &WidgetManager::StarsStats},
    {"PlayButton", &WidgetManager::PlayButton},
    {"AbilityStats", &WidgetManager::AbilityStats},
    {"NewGoal", &WidgetManager::NewGoal},
    {"LoadingScreen", &WidgetManager::LoadingScreen},
    {"HUD", &WidgetManager::HUD},
    {"Intro", &WidgetManager::Intro},
    {"PopupWrapper", &WidgetManager::PopupWrapper},
    {"QuestMenu", &WidgetManager::QuestMenu},
    {"SettingsMenu", &WidgetManager::SettingsMenu},
    {"ControlsMenu", &WidgetManager::ControlsMenu},
    {"Countdown", &WidgetManager::Countdown},
    {"Tutorial", &WidgetManager::Tutorial},
    {"LostInternet", &WidgetManager::LostInternet},
    {"DaysInRow", &WidgetManager::DaysInRow},
    {"DailyCompleted", &WidgetManager::DailyCompleted},
    {"DailyFailed", &WidgetManager::DailyFailed},
    {"QuitGame", &WidgetManager::QuitGame},
};

// Holds two references, so passing it by value copies no component: every helper works on the same
// manager and the same panels. It is only a building aid and must not outlive the scene's objects.
struct SceneWidgets {
    WidgetManager& widgets;
    ScenePanels& panels;
};

// Puts the screen manager, the scene's panels and the popup and focus helpers on one object, which
// the energy and free-reward clocks later join. It runs first in each scene builder, as all other
// steps need the two references it returns.
SceneWidgets MakeScreens(Engine& e) {
    SceneObject& o = e.CreateObject("WidgetManager");
    o.AddComponent<::ui::PopupBack>();
    o.AddComponent<::ui::PopupStack>();
    auto& focus = o.AddComponent<::ui::PadFocus>();
    // Braced initialisers are evaluated left to right, so the WidgetManager is added before the
    // ScenePanels.
    SceneWidgets s{o.AddComponent<WidgetManager>(), o.AddComponent<ScenePanels>()};
    screens::AddDeveloperAids(s.panels);
    // The ring has to be built before the lookup below can hand it to the focus component.
    s.panels.Build("FocusRing");
    focus.ring = s.panels.Find("FocusRing", "FocusRing");
    return s;
}

// Fills the manager's fields from the panels that exist at this moment, so it must follow the
// scene's last Build. A name with no panel leaves its field as it was: the menu, for example,
// builds no "Countdown" here.
void HandPanelsToWidgets(SceneWidgets s) {
    for (const WidgetSlot& slot : kWidgetSlots)
        if (SceneObject* o = s.panels.FindOptional(slot.name)) s.widgets.*slot.field = o;
}

// A label of a panel given a component that keeps it up to date.
template <class Stat>
void AddStat(ScenePanels& panels, std::string_view stem, std::string_view path) {
    // The component goes on the label's own object and writes through its TMP field, so any type
    // with such a field fits the template. A missing label means no component at all.
    if (auto* label = panels.Get<uikit::Label>(stem, path))
        label->object().AddComponent<Stat>().TMP = label;
}

// The energy shop, and the one refill clock of the scene (on the screen manager's object, which
// is always active) writing the shop's countdown.
void BuildEnergyPopup(SceneWidgets s) {
    ScenePanels& p = s.panels;
    auto& clock = s.widgets.object().AddComponent<progress::EnergyTimer>();
    clock.timer = p.Find("BuyEnergy", "Card/Timer");
    clock.TMP = p.Get<uikit::Label>("BuyEnergy", "Card/Timer/TMP");
    SceneObject* panel = p.Find("BuyEnergy", "BuyEnergy");
    // The clock above is added before this check, so the scene has it even without the shop panel;
    // everything below belongs to the shop itself.
    if (panel == nullptr) return;
    auto& shop = panel->AddComponent<shop::EnergyShop>();
    // The price shown is read from the component, so the label cannot drift from the amount the
    // shop holds.
    if (auto* price = p.Get<uikit::Label>("BuyEnergy", "Card/Refill/TMPprice"))
        price->SetText(std::to_string(shop.priceForFull));
    if (SceneObject* barObject = p.Find("BuyEnergy", "Card/EnergyBar")) {
        auto& bar = barObject->AddComponent<::ui::EnergyBar>();
        bar.slider = p.Get<uikit::Slider>("BuyEnergy", "Card/EnergyBar/Back");
        bar.TMP = p.Get<uikit::Label>("BuyEnergy", "Card/EnergyBar/TMP");
        // The binding sits on the label's object, so it can be added only when the label was
        // found; otherwise `endless` stays unset.
        if (bar.TMP) bar.endless = &bar.TMP->object().AddComponent<text::LocalizationBinding>();
    }
    shop.refillButton = p.Get<uikit::Button>("BuyEnergy", "Card/Refill");
    engine::Handle<shop::EnergyShop> sh = &shop;
    p.Register("RefillEnergy", [sh] { sh->ButFullEnergy(); });
    // Both closing actions share one method and differ only in its flag: false just for closing,
    // true for the action that closes and plays.
    p.Register("CloseBuyEnergy", [sh] { sh->CloseShop(false); });
    p.Register("CloseBuyEnergyAndPlay", [sh] { sh->CloseShop(true); });
}

// The diamonds shop; its free reward counts down on the screen manager's object, so the
// cool-down runs while the popup is closed.
void BuildDiamondsPopup(SceneWidgets s) {
    ScenePanels& p = s.panels;
    SceneObject* panel = p.Find("BuyDiamonds", "BuyDiamonds");
    if (panel == nullptr) return;
    auto& shop = panel->AddComponent<shop::DiamondsShop>();
    // The count comes from the shop component and gets a plus sign: a freeDiamondsCount of 5 reads
    // "+5".
    if (auto* amount = p.Get<uikit::Label>("BuyDiamonds", "Card/FreeReward/TMPamount"))
        amount->SetText(std::string("+").append(std::to_string(shop.freeDiamondsCount)));
    auto& free = s.widgets.object().AddComponent<shop::FreeDiamond>();
    free.getFree = p.Find("BuyDiamonds", "Card/FreeReward/GetFree");
    screens::OfferForAnAd(free.getFree.Get());
    free.timer = p.Find("BuyDiamonds", "Card/FreeReward/Timer");
    free.TMPTimer = p.Get<uikit::Label>("BuyDiamonds", "Card/FreeReward/Timer/TMPTimer");
    engine::Handle<shop::FreeDiamond> fh = &free;
    p.Register("ClaimFreeReward", [fh] { fh->GetCoins(); });
}

// The popups every scene may open: the shared frame with its wrapped popups, the energy shop,
// the reward and new-goal cards, the dialog box and the notices.
void CommonPopups(SceneWidgets s) {
    for (const char* stem : {"PopupWrapper", "RateUs", "BuyDiamonds", "QuestMenu"})
        s.panels.Build(stem);
    screens::BuildSettingsMenu(s.panels);
    screens::BuildControlsMenu(s.panels);
    for (const char* stem : {"DaysInRow", "BuyEnergy", "CollectedItem", "NewGoal"})
        s.panels.Build(stem);
    screens::BuildDialog(s.panels, s.widgets);
    for (const char* stem : {"LostInternet", "DailyCompleted", "DailyFailed"}) s.panels.Build(stem);
    engine::Handle<WidgetManager> wh = &s.widgets;
    // Pairs each closing action with the manager's setter for that popup. All the setters take a
    // bool, so one loop can register them all, and a new popup that closes plainly needs only a
    // row here.
    const std::pair<const char*, void (WidgetManager::*)(bool)> closes[] = {
        {"CloseRateUs", &WidgetManager::SetRateUs},
        {"CloseDiamondsShop", &WidgetManager::SetDiamondsShop},
        {"CloseQuestMenu", &WidgetManager::SetQuestMenu},
        {"CloseSettings", &WidgetManager::SetSettings},
        {"CloseControls", &WidgetManager::SetControls},
        {"CloseDaysInRow", &WidgetManager::SetDaysInRow},
        {"CloseCollectedItem", &WidgetManager::SetCollectedItem},
        {"CloseNewGoal", &WidgetManager::SetNewGoal},
        {"CloseLostInternet", &WidgetManager::SetLostInternet},
        {"CloseDailyCompleted", &WidgetManager::SetDailyCompleted},
        {"CloseDailyFailed", &WidgetManager::SetDailyFailed}};
    for (const auto& close : closes)
        s.panels.Register(close.first, [wh, set = close.second] {
            // The handle is resolved at the press, not at registration; if the manager is gone by
            // then, the action does nothing.
            if (WidgetManager* m = wh.Get()) (m->*set)(false);
        });
    s.panels.Register("OpenControls", [wh] {
        if (WidgetManager* m = wh.Get()) m->SetControls(true);
    });
    // The wiring follows the building because it looks elements up in finished panels:
    // BuildEnergyPopup needs "BuyEnergy" and BuildDiamondsPopup needs "BuyDiamonds", both built by
    // the loops above.
    screens::WireCollectedItem(s.panels, s.widgets);
    screens::WireNewGoal(s.panels);
    screens::WireQuestScreens(s.panels, s.widgets);
    screens::WireDaysInRow(s.panels);
    screens::WireRateUs(s.panels);
    BuildEnergyPopup(s);
    BuildDiamondsPopup(s);
}

// The skin shop: the catalogue's skins on the character's preview, which moves as the
// character does.
void BuildSkinShop(ScenePanels& p, engine::Handle<::ui::PlayButton> ph) {
    // Needs the "SkinsShop" panel built and the play button's handle already filled, since the
    // "PlayFromSkins" action below copies that handle. Without the panel none of the shop's
    // actions is registered.
    SceneObject* panel = p.Find("SkinsShop", "SkinsShop");
    if (panel == nullptr) return;
    AddStat<::ui::CoinsStat>(p, "SkinsShop", "Card/StarsStats/TMP");
    AddStat<::ui::DiamondsStat>(p, "SkinsShop", "Card/DiamondsStats/TMP");
    auto& skins = panel->AddComponent<shop::SkinShopManager>();
    skins.skins = SkinCatalogue();
    // The scale turns the motions' world units into pixels: a move of 0.5 units spans 0.5 * 160 =
    // 80 pixels on the preview.
    if (SceneObject* preview = p.Find("SkinsShop", "Card/Preview"))
        skins.sprite =
            &preview->AddComponent<anim::Skeleton>(CharacterFigure(kPreviewPixelsPerUnit));
    // One object for each state of the shown skin: to buy, to wear, already worn. The two price
    // buttons below lie under Card/Buy, so they are parts of the first.
    skins.moneyBtn = p.Find("SkinsShop", "Card/Buy");
    skins.choseBtn = p.Find("SkinsShop", "Card/Wear");
    skins.successBtn = p.Find("SkinsShop", "Card/Worn");
    skins.coinsButton = p.Find("SkinsShop", "Card/Buy/BuyForCoins");
    skins.diamondsButton = p.Find("SkinsShop", "Card/Buy/BuyForDiamonds");
    skins.TMPcoinsPrice = p.Get<uikit::Label>("SkinsShop", "Card/Buy/BuyForCoins/TMPcoinsPrice");
    skins.TMPdiamondsPrice =
        p.Get<uikit::Label>("SkinsShop", "Card/Buy/BuyForDiamonds/TMPdiamondsPrice");
    skins.TMPtotalSkins = p.Get<uikit::Label>("SkinsShop", "Card/TMPtotalSkins");
    skins.TMPname = p.Get<text::LocalizationBinding>("SkinsShop", "Card/TMPname");
    engine::Handle<shop::SkinShopManager> sh = &skins;
    p.Register("SkinLeft", [sh] { sh->ChangeLeft(); });
    p.Register("SkinRight", [sh] { sh->ChangeRight(); });
    p.Register("WearSkin", [sh] { sh->ChoseSkin(); });
    p.Register("BuySkinForCoins", [sh] { sh->BuyForCoins(); });
    p.Register("BuySkinForDiamonds", [sh] { sh->BuyForDiamonds(); });
    p.Register("PlayFromSkins", [ph] { ph->Play("Game"); });
}

// The maps of the game in the picker's order; the first is owned from the first launch.
std::vector<shop::MapsManager::Map> MapCatalogue() {
    return {{"map1", "map_meadow", "map_meadow", 0, 0, false},
            {"map2", "map_autumn", "map_autumn", 2000, 0, false}};
}

// The picker spans two panels: the row with the picture and title is in "MainMenu", but the buy
// and play buttons are in "PlayButton". Both must be built before this runs.
void BuildMapPicker(ScenePanels& p) {
    SceneObject* row = p.Find("MainMenu", "Maps");
    if (row == nullptr) return;
    auto& maps = row->AddComponent<shop::MapsManager>();
    maps.maps = MapCatalogue();
    maps.purchaseButton = p.Find("PlayButton", "BuyMap");
    maps.playButton = p.Find("PlayButton", "Button");
    maps.lockIcon = p.Find("MainMenu", "Maps/Frame/Lock");
    maps.backgroundImage = p.Get<uikit::Image>("MainMenu", "Maps/Frame/Picture");
    maps.TMPtitle = p.Get<uikit::Label>("MainMenu", "Maps/TMPtitle");
    // The same element gives both its label and its localization binding, so the title can be
    // reached as plain text or through its translation.
    maps.localizedTitle = p.Get<text::LocalizationBinding>("MainMenu", "Maps/TMPtitle");
    maps.TMPprice = p.Get<uikit::Label>("PlayButton", "BuyMap/TMPprice");
    engine::Handle<shop::MapsManager> mh = &maps;
    p.Register("MapLeft", [mh] { mh->Left(); });
    p.Register("MapRight", [mh] { mh->Right(); });
    p.Register("BuyMap", [mh] { mh->PurchaseMap(); });
}

}  // namespace

// Reads the same catalogue as the picker, so the ids and their order cannot differ from what the
// menu shows. It needs no engine and no built scene.
std::vector<std::string> MapIds() {
    std::vector<std::string> ids;
    for (const shop::MapsManager::Map& map : MapCatalogue()) ids.push_back(map.id);
    return ids;
}

SceneScreens BuildLoadingScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    s.panels.Build("LoadingScreen");
    CommonPopups(s);
    HandPanelsToWidgets(s);
    // The shared popups and the aids bring all the actions of this scene, so binding can follow at
    // once.
    s.panels.BindActions();
    return {&s.widgets, &AddLeaves(e, false), &s.panels};
}

// The order matters throughout: panels first, then the handover to the manager, then components
// and actions, then binding. The falling leaves come last and are handed back to the play button.
SceneScreens BuildMainMenuScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    ScenePanels& p = s.panels;
    for (const char* stem : {"MainMenu", "PlayButton", "SkinsShop"}) p.Build(stem);
    screens::BuildIntro(p, s.widgets);
    p.Build("MenuLoadingScreen");
    CommonPopups(s);
    screens::BuildGoalsMap(p, s.widgets);
    p.Build("QuitGame");
    // Comes after "QuitGame", the last panel built; one built below this line would not reach the
    // manager's fields.
    HandPanelsToWidgets(s);

    AddStat<::ui::CoinsStat>(p, "MainMenu", "TopBar/StarsStats/TMP");
    AddStat<::ui::DiamondsStat>(p, "MainMenu", "TopBar/DiamondsStats/TMP");
    if (auto* best = p.Get<uikit::Label>("MainMenu", "Best/TMPbestScore"))
        best->object().AddComponent<::ui::BestScore>().TMPbestScore = best;

    engine::Handle<WidgetManager> wh = &s.widgets;
    // Starts empty and is filled only if the panel exists. This has to happen before the
    // registrations below, as each lambda copies the handle's value when it is made.
    engine::Handle<::ui::PlayButton> ph;
    if (SceneObject* panel = p.Find("PlayButton", "PlayButton"))
        ph = &panel->AddComponent<::ui::PlayButton>();
    p.Register("Play", [ph] { ph->PlayOrIntro("Game"); });
    p.Register("StartIntro", [ph] { ph->StartIntro(); });
    // The shelf is searched and the file read at each press, so the action plays whatever best run
    // is stored then. With no stored run or no viewer it ends silently; a run that cannot be read
    // is logged and not played.
    p.Register("WatchBestRun", [] {
        const auto path = run::ReplayShelf::Find(run::ReplayShelf::kBest);
        if (!path || !InstalledReplayViewer()) return;
        const run::ReplayRead read = run::ReplayShelf::Read(*path);
        if (read.status != run::ReplayStatus::Ok) {
            engine::LogWarning("The best run cannot be watched: " + read.error);
            return;
        }
        // The view is reported only after a good read, and before the viewer is given the replay.
        services::analytics::ReplayWatched(read.replay.score);
        InstalledReplayViewer()(read.replay);
    });
    // Shows the button only when there is both a viewer and a stored best run. This is decided
    // once, while the menu is built, so the action checks both again for itself.
    if (SceneObject* bestRun = p.Find("MainMenu", "BestRun"))
        bestRun->SetActive(InstalledReplayViewer() &&
                           run::ReplayShelf::Find(run::ReplayShelf::kBest).has_value());
    p.Register("OpenSkinsShop", [ph] { ph->SetShop(true); });
    p.Register("CloseSkinsShop", [ph] { ph->SetShop(false); });
    p.Register("OpenQuests", [wh] { wh->SetQuestMenu(true); });
    p.Register("OpenSettings", [wh] { wh->SetSettings(true); });
    p.Register("CloseQuitGame", [wh] { wh->SetQuitGame(false); });
    // Captures the engine by reference, unlike the handles used around it, so the engine must
    // outlive this action.
    p.Register("QuitGame", [&e] { e.AskToQuit(); });
    s.widgets.object().AddComponent<::ui::MenuOffers>();
    screens::WireQuestBadge(p);
    p.Register("OpenBuyEnergy", [wh] { wh->SetBuyEnergy(true); });
    BuildSkinShop(p, ph);
    BuildMapPicker(p);
    // The bar of the top row gets a timer and its label, while the one in the energy shop gets an
    // `endless` binding instead; each use leaves the other's fields unset.
    if (SceneObject* barObject = p.Find("MainMenu", "TopBar/EnergyBar")) {
        auto& bar = barObject->AddComponent<::ui::EnergyBar>();
        bar.slider = p.Get<uikit::Slider>("MainMenu", "TopBar/EnergyBar/Back");
        bar.TMP = p.Get<uikit::Label>("MainMenu", "TopBar/EnergyBar/TMP");
        bar.timer = p.Find("MainMenu", "TopBar/EnergyBar/Timer");
        bar.TMPtimer = p.Get<uikit::Label>("MainMenu", "TopBar/EnergyBar/Timer/TMP");
    }
    // Every action of the menu is registered above this line, including those from BuildSkinShop
    // and BuildMapPicker.
    p.BindActions();

    anim::Animator& leaves = AddLeaves(e, true);
    // The play button was made long before the leaves, so it gets their animator only now, if its
    // panel was found.
    if (ph) ph->leavesAnimator = &leaves;
    return {&s.widgets, &leaves, &p};
}

// Does the part of the game's wiring that needs no run. It does not bind the actions, because
// "Restart", "Home" and others are still to come: the caller must pass the result to
// ConnectGameScreens.
SceneScreens BuildGameScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    ScenePanels& p = s.panels;
    for (const char* stem : {"HUD", "QuestToast", "GoalBar", "AbilityStats", "Countdown",
                             "PauseMenu", "RessurectPlayer", "EndGame"})
        p.Build(stem);
    BuildTutorialPanel(p, s.widgets);
    CommonPopups(s);
    HandPanelsToWidgets(s);
    WidgetManager& w = s.widgets;
    screens::WireQuestToasts(p, w);

    AddStat<::ui::CoinStat>(p, "HUD", "TopBar/StarsStats/TMP");
    AddStat<::ui::ScoreStat>(p, "HUD", "TMPscore");
    if (SceneObject* hud = p.Find("HUD", "HUD")) {
        // Gets the screen manager here and its level manager only in ConnectGameScreens, where the
        // loader is known.
        auto& pause = hud->AddComponent<::ui::PauseMenu>();
        pause.widgetManager = &w;
        engine::Handle<::ui::PauseMenu> ph = &pause;
        p.Register("Pause", [ph] { ph->Pause(); });
        p.Register("Resume", [ph] { ph->Resume(); });
        p.Register("Exit", [ph] { ph->Exit(); });
    }

    if (SceneObject* goal = p.Find("GoalBar", "GoalBar")) {
        auto& bar = goal->AddComponent<::ui::GoalBar>();
        bar.slider = p.Get<uikit::Slider>("GoalBar", "Back");
        bar.TMPbest = p.Get<uikit::Label>("GoalBar", "TMPbest");
        bar.animator = goal->GetComponent<anim::Animator>();
    }
    if (SceneObject* countdown = p.Find("Countdown", "Countdown"))
        countdown->AddComponent<run::Countdown>().TMPcount =
            p.Get<uikit::Label>("Countdown", "TMPcount");
    if (SceneObject* revive = p.Find("RessurectPlayer", "RessurectPlayer")) {
        // Only the labels and buttons are set here. ConnectGameScreens finds this component again
        // through the manager's RessurectPlayer field and registers the two purchases.
        auto& lifes = revive->AddComponent<shop::BuyLifes>();
        lifes.TMPdiamonds = p.Get<uikit::Label>("RessurectPlayer", "Card/BuyForStars/TMPdiamonds");
        lifes.BuyForAdButton = p.Find("RessurectPlayer", "Card/BuyForAdButton");
        lifes.BuyForStarsButton = p.Find("RessurectPlayer", "Card/BuyForStars");
    }
    screens::WireEndGame(p);

    return {&w, &AddLeaves(e, true), &p};
}

// Takes the result of BuildGameScreens for the same scene. `panels` and `widgets` are used without
// a check, so a default SceneScreens, with its null pointers, must not be passed.
void ConnectGameScreens(const SceneScreens& screens, run::GameFlowManager& flow,
                        run::LevelManager& loader, pickups::AbilityManager& abilities) {
    ScenePanels& p = *screens.panels;
    engine::Handle<run::GameFlowManager> fh = &flow;
    engine::Handle<run::LevelManager> lh = &loader;
    // Goes through the field that HandPanelsToWidgets filled, so the pause menu gets its loader
    // only if the HUD panel was built and handed over.
    if (SceneObject* hud = screens.widgets->HUD.Get())
        if (auto* pause = hud->GetComponent<::ui::PauseMenu>()) pause->levelManager = &loader;
    if (SceneObject* revive = screens.widgets->RessurectPlayer.Get())
        if (auto* lifes = revive->GetComponent<shop::BuyLifes>()) {
            engine::Handle<shop::BuyLifes> bh = lifes;
            p.Register("BuyForStars", [bh] { bh->BuyLifesForDiamonds(); });
            p.Register("BuyForAd", [bh] { bh->BuyLifesForAd(); });
        }
    p.Register("CancelRessurection", [fh] { fh->CancelRessurectiong(); });
    p.Register("Restart", [fh] { fh->RestartLevel(); });
    p.Register("Home", [lh] { lh->LeaveFor("MainMenu"); });
    // The engine is captured rather than a recorder: the recorder is looked up at the press, so it
    // need not exist while the screens are being connected.
    engine::Engine* engine = &flow.engine();
    p.Register("WatchRun", [engine] {
        const run::RunRecorder* recorder = engine->Find<run::RunRecorder>();
        // Three things are needed to play: a recorder, a finished recording in it and an installed
        // viewer. If one is missing, the press has no effect and nothing is reported.
        if (!recorder || !recorder->hasLastRun() || !InstalledReplayViewer()) return;
        services::analytics::ReplayWatched(recorder->lastRun().score);
        InstalledReplayViewer()(recorder->lastRun());
    });
    // Visibility depends on the viewer alone, as it is set while the screens are connected;
    // whether there is a run to watch is checked in the action.
    if (SceneObject* watch = p.Find("EndGame", "Card/Watch"))
        watch->SetActive(static_cast<bool>(InstalledReplayViewer()));
    // Binds what both steps registered. The ability fields below are plain assignments, not
    // actions, so they may follow it.
    p.BindActions();

    if (SceneObject* panel = p.Find("AbilityStats", "AbilityStats")) {
        abilities.abilityImage = p.Get<uikit::Image>("AbilityStats", "Icon");
        abilities.TMP = p.Get<uikit::Label>("AbilityStats", "Count/TMP");
        abilities.abilityStatAnimator = panel->GetComponent<anim::Animator>();
    }
}

}  // namespace content

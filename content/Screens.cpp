#include "content/Screens.h"

#include <string_view>

#include "content/Leaves.h"
#include "content/ScenePanels.h"
#include "content/screens/DeveloperAids.h"
#include "content/screens/Dialog.h"
#include "content/screens/Intro.h"
#include "content/screens/SettingsMenu.h"
#include "content/screens/Tutorial.h"
#include "host/engine/Engine.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "pickups/AbilityManager.h"
#include "progress/MainManager.h"
#include "run/Countdown.h"
#include "run/GameFlowManager.h"
#include "run/GameLevel.h"
#include "run/LevelManager.h"
#include "run/MainMenuLevel.h"
#include "shop/BuyLifes.h"
#include "ui/BestScore.h"
#include "ui/CoinStat.h"
#include "ui/CoinsStat.h"
#include "ui/DiamondsStat.h"
#include "ui/GoalBar.h"
#include "ui/PauseMenu.h"
#include "ui/PlayButton.h"
#include "ui/PopupBack.h"
#include "ui/ScoreStat.h"
#include "ui/WidgetManager.h"

namespace content {

namespace {

using engine::Engine;
using engine::SceneObject;
using panels::ScenePanels;
using ::ui::WidgetManager;

// The panels the screen manager switches, found by the element's name in the scene's panels.
struct WidgetSlot {
    const char* name;
    WidgetManager::Panel WidgetManager::*field;
};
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
    {"Countdown", &WidgetManager::Countdown},
    {"Tutorial", &WidgetManager::Tutorial},
    {"LostInternet", &WidgetManager::LostInternet},
    {"DaysInRow", &WidgetManager::DaysInRow},
    {"DailyCompleted", &WidgetManager::DailyCompleted},
    {"DailyFailed", &WidgetManager::DailyFailed},
};

struct SceneWidgets {
    WidgetManager& widgets;
    ScenePanels& panels;
};

SceneWidgets MakeScreens(Engine& e) {
    SceneObject& o = e.CreateObject("WidgetManager");
    o.AddComponent<::ui::PopupBack>();
    SceneWidgets s{o.AddComponent<WidgetManager>(), o.AddComponent<ScenePanels>()};
    screens::AddDeveloperAids(s.panels);
    return s;
}

void HandPanelsToWidgets(SceneWidgets s) {
    for (const WidgetSlot& slot : kWidgetSlots)
        if (SceneObject* o = s.panels.FindOptional(slot.name)) s.widgets.*slot.field = o;
}

// A label of a panel given a component that keeps it up to date.
template <class Stat>
void AddStat(ScenePanels& panels, std::string_view stem, std::string_view path) {
    if (auto* label = panels.Get<uikit::Label>(stem, path))
        label->object().AddComponent<Stat>().TMP = label;
}

// The popups every scene may open: the shared frame with its wrapped popups, the energy shop,
// the reward and new-goal cards, the dialog box and the notices.
void CommonPopups(SceneWidgets s) {
    for (const char* stem : {"PopupWrapper", "RateUs", "BuyDiamonds", "QuestMenu"})
        s.panels.Build(stem);
    screens::BuildSettingsMenu(s.panels);
    for (const char* stem : {"DaysInRow", "BuyEnergy", "CollectedItem", "NewGoal"})
        s.panels.Build(stem);
    screens::BuildDialog(s.panels, s.widgets);
    for (const char* stem : {"LostInternet", "DailyCompleted", "DailyFailed"}) s.panels.Build(stem);
    engine::Handle<WidgetManager> wh = &s.widgets;
    const std::pair<const char*, void (WidgetManager::*)(bool)> closes[] = {
        {"CloseRateUs", &WidgetManager::SetRateUs},
        {"CloseDiamondsShop", &WidgetManager::SetDiamondsShop},
        {"CloseQuestMenu", &WidgetManager::SetQuestMenu},
        {"CloseSettings", &WidgetManager::SetSettings},
        {"CloseDaysInRow", &WidgetManager::SetDaysInRow},
        {"CloseBuyEnergy", &WidgetManager::SetBuyEnergy},
        {"CloseCollectedItem", &WidgetManager::SetCollectedItem},
        {"CloseNewGoal", &WidgetManager::SetNewGoal},
        {"CloseLostInternet", &WidgetManager::SetLostInternet},
        {"CloseDailyCompleted", &WidgetManager::SetDailyCompleted},
        {"CloseDailyFailed", &WidgetManager::SetDailyFailed}};
    for (const auto& close : closes)
        s.panels.Register(close.first, [wh, set = close.second] {
            if (WidgetManager* m = wh.Get()) (m->*set)(false);
        });
}

}  // namespace

SceneScreens BuildLoadingScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    s.panels.Build("LoadingScreen");
    CommonPopups(s);
    HandPanelsToWidgets(s);
    s.panels.BindActions();
    return {&s.widgets, &AddLeaves(e, false), &s.panels};
}

SceneScreens BuildMainMenuScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    ScenePanels& p = s.panels;
    for (const char* stem : {"MainMenu", "PlayButton", "SkinsShop"}) p.Build(stem);
    screens::BuildIntro(p, s.widgets);
    p.Build("MenuLoadingScreen");
    CommonPopups(s);
    HandPanelsToWidgets(s);

    AddStat<::ui::CoinsStat>(p, "MainMenu", "TopBar/StarsStats/TMP");
    AddStat<::ui::DiamondsStat>(p, "MainMenu", "TopBar/DiamondsStats/TMP");
    if (auto* best = p.Get<uikit::Label>("MainMenu", "Best/TMPbestScore"))
        best->object().AddComponent<::ui::BestScore>().TMPbestScore = best;

    engine::Handle<WidgetManager> wh = &s.widgets;
    engine::Handle<::ui::PlayButton> ph;
    if (SceneObject* panel = p.Find("PlayButton", "PlayButton"))
        ph = &panel->AddComponent<::ui::PlayButton>();
    p.Register("Play", [ph] { ph->PlayOrIntro("Game"); });
    p.Register("StartIntro", [ph] { ph->StartIntro(); });
    p.Register("OpenSkinsShop", [ph] { ph->SetShop(true); });
    p.Register("CloseSkinsShop", [ph] { ph->SetShop(false); });
    p.Register("OpenQuests", [wh] { wh->SetQuestMenu(true); });
    p.Register("OpenSettings", [wh] { wh->SetSettings(true); });
    p.BindActions();

    anim::Animator& leaves = AddLeaves(e, true);
    if (ph) ph->leavesAnimator = &leaves;
    return {&s.widgets, &leaves, &p};
}

SceneScreens BuildGameScreens(Engine& e) {
    SceneWidgets s = MakeScreens(e);
    ScenePanels& p = s.panels;
    for (const char* stem :
         {"HUD", "GoalBar", "AbilityStats", "Countdown", "PauseMenu", "RessurectPlayer", "EndGame"})
        p.Build(stem);
    BuildTutorialPanel(p, s.widgets);
    CommonPopups(s);
    HandPanelsToWidgets(s);
    WidgetManager& w = s.widgets;

    AddStat<::ui::CoinStat>(p, "HUD", "TopBar/StarsStats/TMP");
    AddStat<::ui::ScoreStat>(p, "HUD", "TMPscore");
    if (SceneObject* hud = p.Find("HUD", "HUD")) {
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
        auto& lifes = revive->AddComponent<shop::BuyLifes>();
        lifes.TMPdiamonds = p.Get<uikit::Label>("RessurectPlayer", "Card/BuyForStars/TMPdiamonds");
        lifes.BuyForAdButton = p.Find("RessurectPlayer", "Card/BuyForAdButton");
    }
    AddStat<::ui::ScoreStat>(p, "EndGame", "Card/TMPscore");
    AddStat<::ui::CoinStat>(p, "EndGame", "Card/Results/TMPstars");
    if (auto* best = p.Get<uikit::Label>("EndGame", "Card/Results/TMPbestScore"))
        best->object().AddComponent<::ui::BestScore>().TMPbestScore = best;

    return {&w, &AddLeaves(e, true), &p};
}

void ConnectGameScreens(const SceneScreens& screens, run::GameFlowManager& flow,
                        run::LevelManager& loader, pickups::AbilityManager& abilities) {
    ScenePanels& p = *screens.panels;
    engine::Handle<run::GameFlowManager> fh = &flow;
    engine::Handle<run::LevelManager> lh = &loader;
    if (SceneObject* hud = screens.widgets->HUD.Get())
        if (auto* pause = hud->GetComponent<::ui::PauseMenu>()) pause->levelManager = &loader;
    p.Register("BuyForStars", [fh] { fh->buyHeartForDiamonds(); });
    if (SceneObject* revive = screens.widgets->RessurectPlayer.Get())
        if (auto* lifes = revive->GetComponent<shop::BuyLifes>()) {
            engine::Handle<shop::BuyLifes> bh = lifes;
            p.Register("BuyForAd", [bh] { bh->BuyLifesForAd(); });
        }
    p.Register("CancelRessurection", [fh] { fh->CancelRessurectiong(); });
    p.Register("Restart", [fh] { fh->RestartLevel(); });
    p.Register("Home", [lh] { lh->LoadLevelByName("MainMenu"); });
    p.BindActions();

    if (SceneObject* panel = p.Find("AbilityStats", "AbilityStats")) {
        abilities.abilityImage = p.Get<uikit::Image>("AbilityStats", "Icon");
        abilities.TMP = p.Get<uikit::Label>("AbilityStats", "Count/TMP");
        abilities.abilityStatAnimator = panel->GetComponent<anim::Animator>();
    }
}

}  // namespace content

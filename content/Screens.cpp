#include "content/Screens.h"

#include <algorithm>
#include <functional>
#include <string>

#include "content/Leaves.h"
#include "content/Ui.h"
#include "content/screens/Dialog.h"
#include "content/screens/Intro.h"
#include "content/screens/Tutorial.h"
#include "host/engine/Engine.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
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
#include "ui/ScoreStat.h"
#include "ui/UIFlow.h"
#include "ui/WidgetManager.h"

namespace content {

namespace {

namespace pal = ui::palette;
using engine::Engine;
using engine::SceneObject;
using engine::Vec2;
using ::ui::WidgetManager;
using Motion = anim::PanelStyle::Motion;

// Canvas orders: the screens, the leaves of the transition over them, the end of a run over
// the leaves (a death covers the world first), and the popups over everything.
constexpr int kScreensOrder = 0;
constexpr int kRunEndOrder = kLeavesOrder + 10;
constexpr int kPopupOrder = kLeavesOrder + 20;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kTopLeft{0.f, 1.f};
constexpr Vec2 kTopRight{1.f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};

// A panel filling the canvas, switched off until something opens it.
SceneObject& Panel(Engine& e, SceneObject& parent, const char* name, bool active = false) {
    SceneObject& o = ui::Fill(e, parent, name);
    o.SetActive(active);
    return o;
}

// An animated panel that is on screen from the start.
void ShownAtStart(SceneObject& panel) {
    if (auto* a = panel.GetComponent<anim::Animator>()) a->SetBool("appear", true);
}

anim::PanelStyle Style(Motion motion) {
    anim::PanelStyle s;
    s.motion = motion;
    return s;
}

// A pill of the heads-up look with an icon at its left and a number label; the label is
// returned for its counter.
uikit::Label& Strip(Engine& e, SceneObject& strip, const char* icon) {
    ui::Picture(strip, "hud_pill");
    const Vec2 size = strip.GetComponent<uikit::RectTransform>()->sizeDelta;
    SceneObject& glyph =
        ui::Box(e, strip, "Icon", {0.f, 0.5f}, {-10.f, 4.f}, {size.y * 1.15f, size.y * 1.15f});
    ui::Picture(glyph, icon).preserveAspect = true;
    return NumberLabel(e, strip, "TMP", size.y * 0.62f, {1.f, 0.5f}, {-30.f, 2.f},
                       {size.x - size.y * 1.2f, size.y});
}

uikit::Label& StarsStrip(Engine& e, SceneObject& parent, WidgetManager& widgets, Vec2 anchor,
                         Vec2 at) {
    SceneObject& strip = ui::Box(e, parent, "StarsStats", anchor, at, {320.f, 104.f});
    widgets.StarsStats = &strip;
    uikit::Label& label = Strip(e, strip, "star");
    label.hAlign = uikit::HAlign::Right;
    return label;
}

// A card popup with a dim veil, closed by `close`.
SceneObject& CardPanel(Engine& e, SceneObject& parent, const char* name, const char* title,
                       Vec2 size, std::function<void()> close, float veil = 0.55f) {
    SceneObject& panel = Panel(e, parent, name);
    if (veil > 0.f) ui::Veil(e, panel, pal::kInk.WithAlpha(veil));
    ui::Card(e, panel, title, size, std::move(close));
    return panel;
}

// The popups every scene may open: the shared frame with its wrapped popups, the energy shop,
// the reward and new-goal cards, the dialog box and the notices.
void CommonPopups(Engine& e, WidgetManager& w) {
    SceneObject& canvas = ui::Canvas(e, "PopupCanvas", kPopupOrder);
    engine::Handle<WidgetManager> wh = &w;

    SceneObject& wrapper = Panel(e, canvas, "PopupWrapper");
    ui::Veil(e, wrapper, pal::kInk.WithAlpha(0.55f));
    ui::Animate(wrapper, Style(Motion::Fade));
    w.PopupWrapper = &wrapper;
    auto wrapped = [&](const char* name, const char* title, void (WidgetManager::*set)(bool),
                       WidgetManager::Panel& field) -> SceneObject& {
        SceneObject& child = Panel(e, wrapper, name);
        ui::Card(e, child, title, {900.f, 1100.f}, [wh, set] {
            if (WidgetManager* m = wh.Get()) (m->*set)(false);
        });
        field = &child;
        return child;
    };
    wrapped("RateUs", "rate_title", &WidgetManager::SetRateUs, w.RateUs);
    SceneObject& shop =
        wrapped("BuyDiamonds", "shop_title", &WidgetManager::SetDiamondsShop, w.BuyDiamonds);
    SceneObject& diamond =
        ui::Box(e, *shop.FindChild("Card"), "Diamond", kCentre, {0.f, 80.f}, {260.f, 260.f});
    ui::Picture(diamond, "icon_diamond").preserveAspect = true;
    wrapped("QuestMenu", "quests_title", &WidgetManager::SetQuestMenu, w.QuestMenu);
    wrapped("SettingsMenu", "settings_title", &WidgetManager::SetSettings, w.SettingsMenu);
    wrapped("DaysInRow", "days_title", &WidgetManager::SetDaysInRow, w.DaysInRow);

    SceneObject& energy = CardPanel(e, canvas, "BuyEnergy", "energy_title", {860.f, 900.f},
                                    [wh] { wh->SetBuyEnergy(false); });
    ui::Animate(energy, Style(Motion::Pop));
    SceneObject& bolt =
        ui::Box(e, *energy.FindChild("Card"), "Bolt", kCentre, {0.f, 40.f}, {300.f, 300.f});
    ui::Picture(bolt, "icon_energy").preserveAspect = true;
    w.BuyEnergy = &energy;

    SceneObject& reward = CardPanel(e, canvas, "CollectedItem", "reward_title", {860.f, 900.f},
                                    [wh] { wh->SetCollectedItem(false); });
    ui::Animate(reward, Style(Motion::Pop));
    w.CollectedItem = &reward;

    SceneObject& goal = CardPanel(e, canvas, "NewGoal", "new_goal_title", {860.f, 700.f},
                                  [wh] { wh->SetNewGoal(false); });
    ui::Animate(goal, Style(Motion::SlideDown));
    w.NewGoal = &goal;

    screens::BuildDialog(e, canvas, w);

    SceneObject& offline = Panel(e, canvas, "LostInternet");
    SceneObject& notice = ui::Box(e, offline, "Notice", kTop, {0.f, -40.f}, {900.f, 150.f});
    ui::Picture(notice, "hud_pill");
    ui::LocalText(e, notice, "Text", "no_internet", 56.f, pal::kCream, kCentre, {}, {760.f, 120.f});
    notice.AddComponent<uikit::Button>().OnClick([wh] { wh->SetLostInternet(false); });
    w.LostInternet = &offline;

    w.DailyCompleted = &CardPanel(e, canvas, "DailyCompleted", "daily_done", {860.f, 700.f},
                                  [wh] { wh->SetDailyCompleted(false); });
    w.DailyFailed = &CardPanel(e, canvas, "DailyFailed", "daily_failed", {860.f, 700.f},
                               [wh] { wh->SetDailyFailed(false); });
}

// The game's name, in heavy cream letters with a dark shadow, and a leaf over it.
void Logo(Engine& e, SceneObject& parent, Vec2 at) {
    SceneObject& logo = ui::Box(e, parent, "Logo", kCentre, at, {1000.f, 420.f});
    SceneObject& leaf = ui::Box(e, logo, "Leaf", kTop, {140.f, 40.f}, {260.f, 260.f});
    leaf.localEulerAngles = {0.f, 0.f, -25.f};
    ui::Picture(leaf, "leaf_green");
    // Cream letters over a dark drop, readable on the pale sky and on the hills alike.
    for (const Vec2 d : {Vec2{-6.f, 0.f}, Vec2{6.f, 0.f}, Vec2{0.f, 6.f}, Vec2{0.f, -6.f}})
        ui::Text(e, logo, "Outline", "Leafhop", 210.f, pal::kLeafDark, kCentre, {d.x, -60.f + d.y},
                 {1000.f, 260.f});
    ui::Text(e, logo, "Shadow", "Leafhop", 210.f, pal::kInk.WithAlpha(0.5f), kCentre, {10.f, -74.f},
             {1000.f, 260.f});
    ui::Text(e, logo, "Title", "Leafhop", 210.f, pal::kCream, kCentre, {0.f, -60.f},
             {1000.f, 260.f});
}

WidgetManager& Screens(Engine& e) {
    return e.CreateObject("WidgetManager").AddComponent<WidgetManager>();
}

}  // namespace

uikit::Label& NumberLabel(Engine& e, SceneObject& parent, const char* name, float fontSize,
                          Vec2 anchor, Vec2 at, Vec2 size) {
    return ui::Text(e, parent, name, "0", fontSize, pal::kCream, anchor, at, size);
}

SceneScreens BuildLoadingScreens(Engine& e) {
    WidgetManager& w = Screens(e);
    SceneObject& canvas = ui::Canvas(e, "LoadingCanvas", kScreensOrder);
    SceneObject& loading = Panel(e, canvas, "LoadingScreen", true);
    Logo(e, loading, {0.f, 260.f});
    ui::LocalText(e, loading, "Text", "loading", 64.f, pal::kInk, kBottom, {0.f, 300.f},
                  {800.f, 100.f});
    w.LoadingScreen = &loading;
    CommonPopups(e, w);
    return {&w, &AddLeaves(e, false)};
}

SceneScreens BuildMainMenuScreens(Engine& e) {
    WidgetManager& w = Screens(e);
    engine::Handle<WidgetManager> wh = &w;
    SceneObject& canvas = ui::Canvas(e, "MenuCanvas", kScreensOrder);

    SceneObject& menu = Panel(e, canvas, "MainMenu", true);
    w.MainMenu = &menu;
    SceneObject& top = ui::Box(e, menu, "TopBar", kTop, {0.f, -36.f}, {1020.f, 110.f});
    uikit::Label& coins = StarsStrip(e, top, w, {0.f, 0.5f}, {40.f, 0.f});
    coins.object().AddComponent<::ui::CoinsStat>().TMP = &coins;

    SceneObject& diamonds = ui::Box(e, top, "DiamondsStats", kCentre, {0.f, 0.f}, {300.f, 104.f});
    ui::Animate(diamonds, Style(Motion::SlideDown));
    uikit::Label& diamondCount = Strip(e, diamonds, "icon_diamond");
    diamondCount.object().AddComponent<::ui::DiamondsStat>().TMP = &diamondCount;
    w.DiamondsStats = &diamonds;

    // Filled by the energy screens; it has no operation of its own.
    SceneObject& energyBar =
        ui::Box(e, top, "EnergyBar", {1.f, 0.5f}, {-40.f, 0.f}, {260.f, 104.f});
    Strip(e, energyBar, "icon_energy");
    energyBar.SetActive(false);
    w.EnergyBar = &energyBar;

    Logo(e, menu, {0.f, 460.f});
    SceneObject& best = ui::Box(e, menu, "Best", kCentre, {0.f, 130.f}, {420.f, 120.f});
    ui::Picture(ui::Box(e, best, "Trophy", {0.f, 0.5f}, {0.f, 0.f}, {120.f, 120.f}), "icon_trophy")
        .preserveAspect = true;
    uikit::Label& bestLabel =
        ui::Text(e, best, "TMPbestScore", "0", 96.f, pal::kInk, {1.f, 0.5f}, {}, {280.f, 120.f});
    bestLabel.hAlign = uikit::HAlign::Left;
    bestLabel.object().AddComponent<::ui::BestScore>().TMPbestScore = &bestLabel;

    SceneObject& playPanel =
        ui::Box(e, canvas, "PlayButton", kCentre, {0.f, -260.f}, {640.f, 220.f});
    playPanel.SetActive(false);
    ui::Animate(playPanel, Style(Motion::Pop));
    auto& play = playPanel.AddComponent<::ui::PlayButton>();
    engine::Handle<::ui::PlayButton> ph = &play;
    ui::WideButton(e, playPanel, "Button", "btn_green", "play", kCentre, {}, {640.f, 220.f})
        .OnClick([ph] { ph->PlayOrIntro("Game"); });
    w.PlayButton = &playPanel;

    uikit::Button& story =
        ui::RoundButton(e, menu, "Story", "icon_story", kTopLeft, {40.f, -180.f}, 130.f);
    story.OnClick([ph] { ph->StartIntro(); });
    ui::LocalText(e, story.object(), "Caption", "intro_title", 38.f, pal::kInk, kBottom,
                  {0.f, -46.f}, {240.f, 50.f});

    SceneObject& row = ui::Box(e, menu, "Buttons", kBottom, {0.f, 150.f}, {760.f, 180.f});
    ui::RoundButton(e, row, "Skins", "icon_shop", {0.f, 0.5f}, {}, 180.f).OnClick([ph] {
        ph->SetShop(true);
    });
    ui::RoundButton(e, row, "Quests", "icon_quests", kCentre, {}, 180.f).OnClick([wh] {
        wh->SetQuestMenu(true);
    });
    ui::RoundButton(e, row, "Settings", "icon_gear", {1.f, 0.5f}, {}, 180.f).OnClick([wh] {
        wh->SetSettings(true);
    });

    SceneObject& skins = Panel(e, canvas, "SkinsShop");
    ui::Veil(e, skins, pal::kForest.WithAlpha(0.85f));
    ui::Card(e, skins, "skins_title", {960.f, 1500.f}, [ph] { ph->SetShop(false); });
    w.SkinsShop = &skins;

    screens::BuildIntro(e, w);

    SceneObject& loading = Panel(e, canvas, "LoadingScreen");
    ui::Veil(e, loading, pal::kForest);
    ui::LocalText(e, loading, "Text", "loading", 64.f, pal::kCream, kCentre);
    w.LoadingScreen = &loading;

    CommonPopups(e, w);
    anim::Animator& leaves = AddLeaves(e, true);
    play.leavesAnimator = &leaves;
    ShownAtStart(diamonds);
    return {&w, &leaves};
}

SceneScreens BuildGameScreens(Engine& e) {
    WidgetManager& w = Screens(e);
    SceneObject& canvas = ui::Canvas(e, "GameCanvas", kScreensOrder);

    SceneObject& hud = ui::Fill(e, canvas, "HUD");
    ui::Animate(hud, Style(Motion::SlideDown));
    w.HUD = &hud;
    SceneObject& top = ui::Box(e, hud, "TopBar", kTop, {0.f, -36.f}, {1020.f, 110.f});
    uikit::Label& runStars = StarsStrip(e, top, w, {0.f, 0.5f}, {40.f, 0.f});
    runStars.object().AddComponent<::ui::CoinStat>().TMP = &runStars;
    uikit::Label& score =
        NumberLabel(e, hud, "TMPscore", 170.f, kTop, {0.f, -150.f}, {600.f, 200.f});
    score.object().AddComponent<::ui::ScoreStat>().TMP = &score;
    auto& pause = hud.AddComponent<::ui::PauseMenu>();
    pause.widgetManager = &w;
    engine::Handle<::ui::PauseMenu> pauseHandle = &pause;
    ui::RoundButton(e, top, "Pause", "icon_pause", {1.f, 0.5f}, {-10.f, 0.f}, 140.f)
        .OnClick([pauseHandle] { pauseHandle->Pause(); });

    SceneObject& goalBar = ui::Box(e, canvas, "GoalBar", kTop, {0.f, -380.f}, {760.f, 90.f});
    goalBar.SetActive(false);
    ui::Animate(goalBar, Style(Motion::SlideDown));
    SceneObject& back = ui::Box(e, goalBar, "Back", {0.f, 0.5f}, {}, {560.f, 56.f});
    ui::Picture(back, "bar_back");
    SceneObject& fill = ui::Fill(e, back, "Fill");
    ui::Picture(fill, "bar_fill");
    auto& slider = back.AddComponent<uikit::Slider>();
    slider.fillRect = fill.GetComponent<uikit::RectTransform>();
    ui::Picture(ui::Box(e, goalBar, "Trophy", {1.f, 0.5f}, {-110.f, 0.f}, {90.f, 90.f}),
                "icon_trophy")
        .preserveAspect = true;
    uikit::Label& bestLabel =
        NumberLabel(e, goalBar, "TMPbest", 60.f, {1.f, 0.5f}, {}, {110.f, 90.f});
    auto& bar = goalBar.AddComponent<::ui::GoalBar>();
    bar.slider = &slider;
    bar.TMPbest = &bestLabel;
    bar.animator = goalBar.GetComponent<anim::Animator>();
    w.GoalBar = &goalBar;

    SceneObject& ability =
        ui::Box(e, canvas, "AbilityStats", kTopLeft, {40.f, -200.f}, {160.f, 160.f});
    ability.SetActive(false);
    ui::Picture(ability, "btn_round");
    ui::Picture(ui::Box(e, ability, "Icon", kCentre, {0.f, 6.f}, {110.f, 110.f}), "pickup_shield")
        .preserveAspect = true;
    SceneObject& count = ui::Box(e, ability, "Count", {1.f, 0.f}, {20.f, -10.f}, {90.f, 90.f});
    ui::Picture(count, "hud_pill");
    NumberLabel(e, count, "TMP", 54.f, kCentre, {}, {90.f, 80.f});
    ui::Animate(ability, Style(Motion::Pop));
    w.AbilityStats = &ability;

    SceneObject& countdown = Panel(e, canvas, "Countdown");
    ui::Veil(e, countdown, pal::kInk.WithAlpha(0.25f));  // also keeps the pause button away
    ui::Picture(ui::Box(e, countdown, "Disc", kCentre, {0.f, 100.f}, {460.f, 460.f}),
                "countdown_disc");
    uikit::Label& number = ui::Text(e, countdown, "TMPcount", "", 320.f, pal::kGold, kCentre,
                                    {0.f, 110.f}, {460.f, 420.f});
    countdown.AddComponent<run::Countdown>().TMPcount = &number;
    w.Countdown = &countdown;

    SceneObject& pauseMenu = CardPanel(e, canvas, "PauseMenu", "paused", {820.f, 760.f}, {});
    SceneObject& pauseCard = *pauseMenu.FindChild("Card");
    ui::WideButton(e, pauseCard, "Resume", "btn_green", "resume", kCentre, {0.f, 60.f})
        .OnClick([pauseHandle] { pauseHandle->Resume(); });
    ui::WideButton(e, pauseCard, "Exit", "btn_orange", "exit", kCentre, {0.f, -170.f})
        .OnClick([pauseHandle] { pauseHandle->Exit(); });
    w.PauseMenu = &pauseMenu;

    // The end of a run is shown over the leaves that cover the world after a death.
    SceneObject& runEnd = ui::Canvas(e, "RunEndCanvas", kRunEndOrder);
    SceneObject& revive =
        CardPanel(e, runEnd, "RessurectPlayer", "revive_title", {860.f, 1100.f}, {});
    SceneObject& reviveCard = *revive.FindChild("Card");
    ui::Picture(ui::Box(e, reviveCard, "Heart", kTop, {0.f, -150.f}, {260.f, 260.f}), "icon_heart")
        .preserveAspect = true;
    // Pay with stars: the price on the button, beside a star.
    uikit::Button& pay =
        ui::WideButton(e, reviveCard, "BuyForStars", "btn_green", "", kCentre, {0.f, 0.f});
    pay.object().FindChild("Caption")->SetActive(false);
    ui::Picture(ui::Box(e, pay.object(), "Star", {0.f, 0.5f}, {150.f, 10.f}, {110.f, 110.f}),
                "star")
        .preserveAspect = true;
    uikit::Label& price = NumberLabel(e, pay.object(), "TMPdiamonds", 72.f, {0.f, 0.5f},
                                      {280.f, 8.f}, {240.f, 120.f});
    price.hAlign = uikit::HAlign::Left;
    uikit::Button& ad = ui::WideButton(e, reviveCard, "BuyForAdButton", "btn_blue", "revive_ad",
                                       kCentre, {0.f, -210.f});
    ui::Picture(ui::Box(e, ad.object(), "Icon", {0.f, 0.5f}, {40.f, 8.f}, {100.f, 100.f}),
                "icon_ad")
        .preserveAspect = true;
    // The caption moves over to make room for the icon.
    ad.object().FindChild("Caption")->GetComponent<uikit::RectTransform>()->anchoredPosition.x +=
        50.f;
    SceneObject& refuse = ui::Box(e, reviveCard, "NoThanks", kBottom, {0.f, 60.f}, {500.f, 110.f});
    ui::LocalText(e, refuse, "Caption", "no_thanks", 54.f, pal::kInk, kCentre, {}, {500.f, 110.f});
    refuse.AddComponent<uikit::Button>();
    auto& lifes = revive.AddComponent<shop::BuyLifes>();
    lifes.TMPdiamonds = &price;
    lifes.BuyForAdButton = &ad.object();
    w.RessurectPlayer = &revive;

    SceneObject& endGame = CardPanel(e, runEnd, "EndGame", "game_over", {860.f, 1200.f}, {});
    SceneObject& endCard = *endGame.FindChild("Card");
    ui::LocalText(e, endCard, "ScoreTitle", "score", 60.f, pal::kInk, kTop, {0.f, -150.f},
                  {700.f, 90.f});
    uikit::Label& endScore = ui::Text(e, endCard, "TMPscore", "0", 190.f, pal::kInk, kTop,
                                      {0.f, -240.f}, {700.f, 220.f});
    endScore.object().AddComponent<::ui::ScoreStat>().TMP = &endScore;
    SceneObject& results = ui::Box(e, endCard, "Results", kCentre, {0.f, -20.f}, {700.f, 120.f});
    ui::Picture(ui::Box(e, results, "Star", {0.f, 0.5f}, {30.f, 0.f}, {110.f, 110.f}), "star")
        .preserveAspect = true;
    uikit::Label& endStars = ui::Text(e, results, "TMPstars", "0", 80.f, pal::kInk, {0.f, 0.5f},
                                      {150.f, 0.f}, {200.f, 110.f});
    endStars.hAlign = uikit::HAlign::Left;
    endStars.object().AddComponent<::ui::CoinStat>().TMP = &endStars;
    ui::Picture(ui::Box(e, results, "Trophy", {1.f, 0.5f}, {-200.f, 0.f}, {110.f, 110.f}),
                "icon_trophy")
        .preserveAspect = true;
    uikit::Label& best = ui::Text(e, results, "TMPbestScore", "0", 80.f, pal::kInk, {1.f, 0.5f},
                                  {-10.f, 0.f}, {180.f, 110.f});
    best.hAlign = uikit::HAlign::Left;
    best.object().AddComponent<::ui::BestScore>().TMPbestScore = &best;
    ui::WideButton(e, endCard, "Restart", "btn_green", "restart", kBottom, {0.f, 250.f});
    ui::WideButton(e, endCard, "Home", "btn_orange", "home", kBottom, {0.f, 60.f}, {420.f, 150.f});
    w.EndGame = &endGame;

    BuildTutorialPanel(e, canvas, w);

    CommonPopups(e, w);
    ShownAtStart(hud);
    return {&w, &AddLeaves(e, true)};
}

void ConnectGameScreens(const SceneScreens& screens, run::GameFlowManager& flow,
                        run::LevelManager& loader, pickups::AbilityManager& abilities) {
    WidgetManager& w = *screens.widgets;
    engine::Handle<run::GameFlowManager> fh = &flow;
    engine::Handle<run::LevelManager> lh = &loader;
    if (SceneObject* hud = w.HUD.Get())
        hud->GetComponent<::ui::PauseMenu>()->levelManager = &loader;

    // A button of a panel's card, by its name.
    auto button = [](WidgetManager::Panel& panel, std::string_view name) -> uikit::Button* {
        SceneObject* card = panel ? panel->FindChild("Card") : nullptr;
        SceneObject* o = card ? card->FindChild(name) : nullptr;
        return o ? o->GetComponent<uikit::Button>() : nullptr;
    };
    if (auto* b = button(w.RessurectPlayer, "BuyForStars"))
        b->OnClick([fh] { fh->buyHeartForDiamonds(); });
    if (auto* b = button(w.RessurectPlayer, "BuyForAdButton"))
        b->OnClick(*w.RessurectPlayer->GetComponent<shop::BuyLifes>(),
                   &shop::BuyLifes::BuyLifesForAd);
    if (auto* b = button(w.RessurectPlayer, "NoThanks"))
        b->OnClick([fh] { fh->CancelRessurectiong(); });
    if (auto* b = button(w.EndGame, "Restart")) b->OnClick([fh] { fh->RestartLevel(); });
    if (auto* b = button(w.EndGame, "Home")) b->OnClick([lh] { lh->LoadLevelByName("MainMenu"); });

    if (SceneObject* panel = w.AbilityStats.Get()) {
        abilities.abilityImage = panel->FindChild("Icon")->GetComponent<uikit::Image>();
        abilities.TMP = panel->FindChild("Count")->FindChild("TMP")->GetComponent<uikit::Label>();
        abilities.abilityStatAnimator = panel->GetComponent<anim::Animator>();
    }
}

}  // namespace content

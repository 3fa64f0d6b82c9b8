#pragma once

#include <string_view>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace ui {

class AudioManager;

// The one way to open and close the panels of a scene. Each panel is a scene object, shown by
// being active. A panel is switched directly, through its own animation (UIFlow), or inside the
// shared animated popup frame (PopupWrapper); some operations play "Popup" first.
class WidgetManager : public engine::ComponentOf<WidgetManager> {
  public:
    using Panel = engine::Handle<engine::SceneObject>;

    Panel MainMenu;
    Panel PauseMenu;
    Panel EndGame;
    Panel RessurectPlayer;
    Panel SkinsShop;
    Panel BuyDiamonds;
    Panel RateUs;
    Panel Dialog;
    Panel BuyEnergy;
    Panel CollectedItem;
    Panel DiamondsStats;
    Panel GoalBar;
    Panel EnergyBar;
    Panel StarsStats;
    Panel PlayButton;
    Panel AbilityStats;
    Panel NewGoal;
    Panel LoadingScreen;
    Panel HUD;
    Panel Intro;
    Panel PopupWrapper;
    Panel QuestMenu;
    Panel SettingsMenu;
    Panel Countdown;
    Panel Tutorial;
    Panel LostInternet;
    Panel DaysInRow;
    Panel DailyCompleted;
    Panel DailyFailed;
    Panel GoalsMap;
    Panel QuitGame;
    Panel ControlsMenu;

    void SetMainMenu(bool value);
    void ToggleEndGame();
    void TogglePauseMenu();
    void ToggleRessurectPlayer();
    void SetSkinsShop(bool value);
    void SetRateUs(bool value);
    void SetDiamondsShop(bool value);
    void SetDialog(bool value);
    void SetBuyEnergy(bool value);
    void SetCollectedItem(bool value);
    void SetDiamondsStats(bool value);
    void SetGoalBar(bool value);
    void SetAbilityStats(bool value);
    void SetNewGoal(bool value);
    void SetLoadingScreen(bool value);
    void SetPlayButton(bool value);
    void SetHUD(bool value);
    void SetIntro(bool value);
    void SetQuestMenu(bool value);
    void SetPopupWrapper(bool value);
    void SetSettings(bool value);
    void SetCountdown(bool value);
    void SetTutorial(bool value);
    void SetLostInternet(bool value);
    void SetDaysInRow(bool value);
    void SetDailyCompleted(bool value);
    void SetDailyFailed(bool value);
    void SetGoalsMap(bool value);
    void SetQuitGame(bool value);
    // Over the settings, which stay open under it.
    void SetControls(bool value);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;

  private:
    void PlayPopup();
    void Direct(Panel& panel, std::string_view name, bool value);
    void Toggle(Panel& panel, std::string_view name);
    // A popup is brought over the others when it opens.
    void Animated(Panel& panel, std::string_view name, bool value, bool popup = false);
    void OpenOnTop(Panel& panel, std::string_view name, bool value);
    void Restack();
    bool OtherWrappedOpen(const engine::SceneObject& inner) const;
    void Wrapped(Panel& child, std::string_view name, bool value);

    engine::Handle<AudioManager> audioManager;
};

}  // namespace ui

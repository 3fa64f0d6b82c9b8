#pragma once

#include "host/engine/Component.h"

namespace ui {

// Opens and closes panels. Placeholder until the screen manager lands: set-up calls
// SetLostInternet when no network is reachable, and the run opens and closes its panels. Until
// the panels are built, each one is a flag saying whether it is shown.
class WidgetManager : public engine::ComponentOf<WidgetManager> {
  public:
    bool lostInternetShown = false;
    bool ressurectPanelShown = false;
    bool endGameShown = false;
    bool diamondsShopShown = false;
    bool buyEnergyShown = false;
    bool abilityStatsShown = false;

    void SetLostInternet(bool lost) { lostInternetShown = lost; }
    // Flips the resurrection offer on or off.
    void ToggleRessurectPlayer() { ressurectPanelShown = !ressurectPanelShown; }
    // Flips the end-of-run screen on or off.
    void ToggleEndGame() { endGameShown = !endGameShown; }
    void SetDiamondsShop(bool status) { diamondsShopShown = status; }
    void SetBuyEnergy(bool status) { buyEnergyShown = status; }
    void SetAbilityStats(bool visible) { abilityStatsShown = visible; }
};

}  // namespace ui

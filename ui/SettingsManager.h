#pragma once

#include <string>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"

namespace progress {
class MainManager;
}

namespace ui {

class AudioManager;

// How a switch shows where it stands, besides its words: its face's colour, its icon and a
// mark (a knob with a tick, or with a dash). Each part is optional.
struct SwitchLook {
    engine::Handle<uikit::Image> face;
    engine::Handle<uikit::Image> icon;
    engine::Handle<uikit::Image> mark;
    std::string faceOn, faceOff, iconOn, iconOff;

    void Show(bool on) const;
};

// The settings popup: sound, fullscreen and ads switches, each button saying where it stands
// in the player's language.
class SettingsManager : public engine::ComponentOf<SettingsManager> {
  public:
    engine::Handle<uikit::Label> TMPsoundStatus;
    engine::Handle<text::LocalizationBinding> soundStatusEvent;
    engine::Handle<text::LocalizationBinding> fullscreenStatusEvent;
    engine::Handle<text::LocalizationBinding> adsStatusEvent;
    // One per language, in the order of the list of languages; the one in use is green.
    std::vector<engine::Handle<uikit::Image>> languageButtons;
    SwitchLook soundSwitch, fullscreenSwitch, adsSwitch;
    // The assists; the speed's look is "on" while the game runs slower than normal.
    engine::Handle<text::LocalizationBinding> reducedMotionStatusEvent;
    engine::Handle<text::LocalizationBinding> tapToHopStatusEvent;
    engine::Handle<text::LocalizationBinding> gameSpeedStatusEvent;
    SwitchLook reducedMotionSwitch, tapToHopSwitch, gameSpeedSwitch;
    engine::Handle<text::LocalizationBinding> highContrastStatusEvent;
    SwitchLook highContrastSwitch;
    // Larger text: 100 %, 125 %, 150 %.
    engine::Handle<text::LocalizationBinding> textSizeStatusEvent;

    // Music mute, effects and the saved setting move together.
    void ToggleAudio();
    void ToggleFullscreen();
    // Ads off: no banner, no interstitial, and the rewarded offers greyed out.
    void ToggleAds();
    // Each saved in the settings file at once, in force from the next frame.
    void ToggleReducedMotion();
    void ToggleTapToHop();
    // 100 %, 85 %, 70 %, then 100 % again; a run under way keeps the speed it started with.
    void NextGameSpeed();
    void ToggleHighContrast();
    // 100 %, 125 %, 150 %, then 100 % again; the interface follows at once.
    void NextTextSize();

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    progress::MainManager* State();

    engine::Handle<AudioManager> audioManager;
    engine::Handle<progress::MainManager> mainManager;
};

}  // namespace ui

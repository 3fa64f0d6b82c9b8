/*
 * Changes the game's settings and keeps the settings screen in step with them. The toggles only
 * write: sound and ads to the progress state, fullscreen to the platform, the rest to the assists.
 * Frame reads all of these back each frame and sets labels, switches and language buttons to
 * match, so a toggle never touches a widget and a change made elsewhere shows up too.
 */
#include "ui/SettingsManager.h"

#include <string_view>

#include "core/Assists.h"
#include "host/engine/Engine.h"
#include "host/platform/Display.h"
#include "host/text/Localization.h"
#include "progress/MainManager.h"
#include "ui/AudioManager.h"
#include "ui/LanguageSetting.h"

namespace ui {

namespace {

void ShowSettingEntry(text::LocalizationBinding* binding, std::string_view entry) {
    // Only on a change: the binding shows the text again each time it is told.
    if (binding != nullptr && binding->entry() != entry) binding->SetEntry(entry);
}

// An empty sprite name leaves the image as it is, so a look may define only some of its pictures.
// An equal name is skipped because Frame comes through here every frame.
void ShowSprite(uikit::Image* image, const std::string& sprite) {
    if (image != nullptr && !sprite.empty() && image->sprite != sprite) image->SetSprite(sprite);
}

}  // namespace

// Face and icon take their sprites from this look's own fields; the mark uses the same pair for
// every switch. Any of the three images may be absent.
void SwitchLook::Show(bool on) const {
    ShowSprite(face.Get(), on ? faceOn : faceOff);
    ShowSprite(icon.Get(), on ? iconOn : iconOff);
    ShowSprite(mark.Get(), on ? "switch_on" : "switch_off");
}

void SettingsManager::FirstFrame() {
    audioManager = engine().Find<AudioManager>();
    mainManager = engine().Find<progress::MainManager>();
}

// Looks the manager up again once the handle is dead; the result can still be null, so callers
// test it.
progress::MainManager* SettingsManager::State() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    return mainManager.Get();
}

void SettingsManager::ToggleAudio() {
    if (!audioManager.alive()) audioManager = engine().Find<AudioManager>();
    // Mute and isSoundOn are each flipped, not set from one another, so they have to agree
    // beforehand to agree afterwards.
    if (AudioManager* audio = audioManager.Get()) audio->ToggleMute();
    if (progress::MainManager* state = State()) {
        state->isSoundOn = !state->isSoundOn;
        state->SaveData();
    }
}

void SettingsManager::ToggleFullscreen() {
    platform::SetFullscreen(!platform::IsFullscreen());
}

void SettingsManager::ToggleAds() {
    if (progress::MainManager* state = State()) {
        // The flag is stored inverted: noAds true is shown as ads off.
        state->noAds = !state->noAds;
        state->SaveData();
    }
}

namespace {

// Works on a copy of the current assists, so a change to one field carries the others over
// unaltered. The result is put to use first and then saved; each assist setting goes through here
// to get both.
template <class Change>
void ChangeAssists(Change change) {
    core::Assists a = core::CurrentAssists();
    change(a);
    core::UseAssists(a);
    SaveAssists(a);
}

}  // namespace

void SettingsManager::ToggleReducedMotion() {
    ChangeAssists([](core::Assists& a) { a.reducedMotion = !a.reducedMotion; });
}

void SettingsManager::ToggleTapToHop() {
    ChangeAssists([](core::Assists& a) { a.tapToHop = !a.tapToHop; });
}

void SettingsManager::NextGameSpeed() {
    ChangeAssists([](core::Assists& a) { a.speedPercent = a.NextSpeed(); });
}

void SettingsManager::ToggleHighContrast() {
    ChangeAssists([](core::Assists& a) { a.highContrast = !a.highContrast; });
}

void SettingsManager::NextTextSize() {
    ChangeAssists([](core::Assists& a) { a.textSizePercent = a.NextTextSize(); });
}

void SettingsManager::Frame() {
    const progress::MainManager* state = State();
    // Without a progress state sound shows as off, whereas ads below show as on.
    const bool soundOn = state != nullptr && state->isSoundOn;
    ShowSettingEntry(soundStatusEvent.Get(), soundOn ? "sound_status_on" : "sound_status_off");
    soundSwitch.Show(soundOn);
    const bool fullscreen = platform::IsFullscreen();
    ShowSettingEntry(fullscreenStatusEvent.Get(), fullscreen ? "fullscreen_on" : "fullscreen_off");
    fullscreenSwitch.Show(fullscreen);
    const bool adsOn = state == nullptr || !state->noAds;
    ShowSettingEntry(adsStatusEvent.Get(), adsOn ? "ads_on" : "ads_off");
    adsSwitch.Show(adsOn);
    const core::Assists& assists = core::CurrentAssists();
    ShowSettingEntry(reducedMotionStatusEvent.Get(),
                     assists.reducedMotion ? "reduced_motion_on" : "reduced_motion_off");
    reducedMotionSwitch.Show(assists.reducedMotion);
    ShowSettingEntry(tapToHopStatusEvent.Get(),
                     assists.tapToHop ? "tap_to_hop_on" : "tap_to_hop_off");
    tapToHopSwitch.Show(assists.tapToHop);
    // Only 85 and 70 have texts of their own; any other percentage reads as game_speed_100. A new
    // speed step needs its entry here. The switch below follows SpeedAssisted instead of these
    // comparisons.
    ShowSettingEntry(gameSpeedStatusEvent.Get(), assists.speedPercent == 85   ? "game_speed_85"
                                                 : assists.speedPercent == 70 ? "game_speed_70"
                                                                              : "game_speed_100");
    gameSpeedSwitch.Show(assists.SpeedAssisted());
    ShowSettingEntry(highContrastStatusEvent.Get(),
                     assists.highContrast ? "high_contrast_on" : "high_contrast_off");
    highContrastSwitch.Show(assists.highContrast);
    // Same pattern as the speed: 150 fails the first test and picks text_size_150, while an
    // unlisted size falls back to text_size_100. This setting has a label but no switch.
    ShowSettingEntry(textSizeStatusEvent.Get(), assists.textSizePercent == 125   ? "text_size_125"
                                                : assists.textSizePercent == 150 ? "text_size_150"
                                                                                 : "text_size_100");
    const text::Localization* texts = engine().Find<text::Localization>();
    // With no localization, -1 matches no index and every language button turns blue.
    const int selected = texts != nullptr ? texts->selectedIndex() : -1;
    for (size_t i = 0; i < languageButtons.size(); ++i) {
        uikit::Image* button = languageButtons[i].Get();
        // An empty slot is skipped but still counts, so the buttons must stand in the order of the
        // localization's indices: selected index 2 turns the third one green.
        if (button == nullptr) continue;
        const std::string_view sprite = static_cast<int>(i) == selected ? "btn_green" : "btn_blue";
        if (button->sprite != sprite) button->SetSprite(sprite);
    }
}

void SettingsManager::Handles(engine::HandleVisitor& map) {
    map(TMPsoundStatus);
    map(soundStatusEvent);
    // The list holds pointers so that the visitor gets the members' own handles, not those of
    // copies. A new SwitchLook has to be added here as well.
    for (SwitchLook* look : {&soundSwitch, &fullscreenSwitch, &adsSwitch, &reducedMotionSwitch,
                             &tapToHopSwitch, &gameSpeedSwitch, &highContrastSwitch}) {
        map(look->face);
        map(look->icon);
        map(look->mark);
    }
    map(fullscreenStatusEvent);
    map(adsStatusEvent);
    map(reducedMotionStatusEvent);
    map(tapToHopStatusEvent);
    map(gameSpeedStatusEvent);
    map(highContrastStatusEvent);
    map(textSizeStatusEvent);
    for (auto& button : languageButtons) map(button);
    map(audioManager);
    map(mainManager);
}

}  // namespace ui

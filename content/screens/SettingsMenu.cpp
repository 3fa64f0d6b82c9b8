/*
 * Fills the settings popup's SettingsManager with the widgets it has to update and registers the
 * actions its buttons call. BuildSettingsMenu builds the panel, collects images and captions by
 * path, then binds each action name to a method through a handle. Language choice goes to a
 * separate LocalizationManager, while the language buttons' images are kept by the settings
 * component.
 */
#include "content/screens/SettingsMenu.h"

#include <string>

#include "content/ScenePanels.h"
#include "host/platform/SaveTransfer.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "ui/LocalizationManager.h"
#include "ui/SettingsManager.h"

namespace content::screens {

void BuildSettingsMenu(panels::ScenePanels& panels) {
    panels.Build("SettingsMenu");
    engine::SceneObject* popup = panels.Find("SettingsMenu", "SettingsMenu");
    // Without the popup none of the actions below are registered, the language and save ones
    // included.
    if (popup == nullptr) return;
    auto& settings = popup->AddComponent<::ui::SettingsManager>();
    // The same caption object is looked up twice, once for its label and once for the binding that
    // localizes it.
    settings.TMPsoundStatus = panels.Get<uikit::Label>("SettingsMenu", "Card/Sound/Caption");
    settings.soundStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/Sound/Caption");
    // Off, a switch turns grey and its mark's knob moves over; the icons say it too.
    const auto look = [&](const std::string& name, const char* face, const char* iconOn,
                          const char* iconOff) {
        ::ui::SwitchLook l;
        // `name` is the switch's object under the card: "Sound" gives "Card/Sound" for the face,
        // "Card/Sound/Icon" and "Card/Sound/Mark". Renaming the object in the panel therefore
        // means changing the name passed to look.
        l.face = panels.Get<uikit::Image>("SettingsMenu", "Card/" + name);
        l.icon = panels.Get<uikit::Image>("SettingsMenu", "Card/" + name + "/Icon");
        l.mark = panels.Get<uikit::Image>("SettingsMenu", "Card/" + name + "/Mark");
        l.faceOn = face;
        // Shared by all the switches, which is why only the "on" face is a parameter.
        l.faceOff = "btn_grey";
        l.iconOn = iconOn;
        l.iconOff = iconOff;
        return l;
    };
    settings.soundSwitch = look("Sound", "btn_green", "icon_sound_on", "icon_sound_off");
    settings.fullscreenSwitch = look("Fullscreen", "btn_blue", "icon_fullscreen", "icon_windowed");
    settings.adsSwitch = look("Ads", "btn_orange", "icon_ad", "icon_ad_off");
    settings.fullscreenStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/Fullscreen/Caption");
    settings.adsStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/Ads/Caption");
    settings.reducedMotionSwitch =
        look("ReducedMotion", "btn_green", "icon_motion_on", "icon_motion_off");
    settings.tapToHopSwitch = look("TapToHop", "btn_blue", "icon_tap_on", "icon_tap_off");
    // The same icon is given for both states, so for this switch only the face and the mark can
    // tell them apart.
    settings.gameSpeedSwitch = look("GameSpeed", "btn_orange", "icon_speed", "icon_speed");
    settings.reducedMotionStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/ReducedMotion/Caption");
    settings.tapToHopStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/TapToHop/Caption");
    settings.gameSpeedStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/GameSpeed/Caption");
    settings.highContrastSwitch =
        look("HighContrast", "btn_blue", "icon_contrast_on", "icon_contrast_off");
    settings.highContrastStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/HighContrast/Caption");
    // Text size has a caption but no SwitchLook: it is stepped through by "NextTextSize" and has
    // no on and off faces.
    settings.textSizeStatusEvent =
        panels.Get<text::LocalizationBinding>("SettingsMenu", "Card/TextSize/Caption");
    // On the screen manager's object, which outlives the popup's closing: a change waiting
    // for the texts goes on when the popup is put away.
    auto& languages = panels.object().AddComponent<::ui::LocalizationManager>();

    // The actions run after this function has returned, so they capture a copy of the handle and
    // not the local reference.
    engine::Handle<::ui::SettingsManager> sh = &settings;
    panels.Register("ToggleAudio", [sh] { sh->ToggleAudio(); });
    panels.Register("ToggleFullscreen", [sh] { sh->ToggleFullscreen(); });
    panels.Register("ToggleAds", [sh] { sh->ToggleAds(); });
    panels.Register("ToggleReducedMotion", [sh] { sh->ToggleReducedMotion(); });
    panels.Register("ToggleTapToHop", [sh] { sh->ToggleTapToHop(); });
    panels.Register("NextGameSpeed", [sh] { sh->NextGameSpeed(); });
    panels.Register("ToggleHighContrast", [sh] { sh->ToggleHighContrast(); });
    panels.Register("NextTextSize", [sh] { sh->NextTextSize(); });
    // Only where a file can be picked; elsewhere the command line's save tool does it.
    if (engine::SceneObject* row = panels.Find("SettingsMenu", "Card/SaveTransfer"))
        row->SetActive(platform::SaveTransferAvailable());
    // Registered even where the row is hidden, so the names the panel's buttons use exist on every
    // platform.
    panels.Register("ExportSave", [] { platform::ExportSave(); });
    panels.Register("ImportSave", [] { platform::ImportSave(); });
    engine::Handle<::ui::LocalizationManager> lh = &languages;
    // One index ties the three together: for i = 0, the image "Card/Languages/Language0", the
    // action "ChangeLocale0" and the call ChangeLocale(0). An entry is pushed on each pass, so
    // position i in languageButtons stays the button of locale i; the panel's buttons must keep
    // that order.
    for (int i = 0; i < kLanguageButtons; ++i) {
        const std::string name = "Language" + std::to_string(i);
        settings.languageButtons.push_back(
            panels.Get<uikit::Image>("SettingsMenu", "Card/Languages/" + name));
        // `i` is captured by value because the loop variable no longer exists when the button is
        // pressed.
        panels.Register("ChangeLocale" + std::to_string(i), [lh, i] { lh->ChangeLocale(i); });
    }
}

}  // namespace content::screens

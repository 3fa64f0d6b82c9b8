/*
 * Lays buttons and captions over a replay and keeps them in step with the player. The constructor
 * loads the texts, builds the panel on a canvas and ties four named operations to methods here.
 * Pause, fast and skip change the player and then call Show, which copies the player's state into
 * the scene; leaving only raises a flag for the owner to read.
 */
#include "content/ReplayControls.h"

#include "content/ContentFolder.h"
#include "content/GameLocalization.h"
#include "content/ReplayPlayback.h"
#include "content/ScenePanels.h"
#include "content/Ui.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"

namespace content {
namespace {

constexpr std::string_view kPanel = "Replay";
constexpr int kOrder = 1000;

}  // namespace

ReplayControls::ReplayControls(ReplayPlayer& player) : player_(player) {
    // A table of its own in the run's language: the game's would read the watcher's settings.
    engine::SceneObject& holder = e_.CreateObject("Localization");
    auto& texts = holder.AddComponent<text::Localization>(ContentFolder() + "/locales");
    const std::string& locale = player.replay().locale;
    // A replay that names no language falls back to StartLocale(). The choice has to be in place
    // before InitialiseNow.
    texts.startLocale = locale.empty() ? StartLocale() : locale;
    texts.InitialiseNow();

    engine::SceneObject& canvas = ui::Canvas(e_, "ReplayCanvas", kOrder);
    // Off while it is filled; it is switched on once the operations are bound and the speed line
    // is set.
    canvas.SetActive(false);
    auto& panels = canvas.AddComponent<panels::ScenePanels>();
    panels.AdoptCanvas(canvas);
    panels.Build(kPanel);
    panels.Register("ReplayPause", [this] { TogglePause(); });
    panels.Register("ReplayFast", [this] { ToggleFast(); });
    panels.Register("ReplaySkip", [this] { SkipToEnd(); });
    panels.Register("ReplayLeave", [this] { Leave(); });
    panels.BindActions();
    const int speed = player.replay().speedPercent;
    if (engine::SceneObject* line = panels.Find(kPanel, "Controls/Speed")) {
        // Only a changed speed is worth a line: 100 hides it, 80 shows it with "80" in the
        // caption.
        line->SetActive(speed != 100);
        if (auto* caption = panels.Get<text::LocalizationBinding>(kPanel, "Controls/Speed/Caption"))
            caption->SetArguments({std::to_string(speed)});
    }
    canvas.SetActive(true);
    Show();
}

ReplayControls::~ReplayControls() = default;

void ReplayControls::TogglePause() {
    player_.SetPaused(!player_.paused());
    Show();
}

void ReplayControls::ToggleFast() {
    player_.SetDoubleSpeed(!player_.doubleSpeed());
    Show();
}

void ReplayControls::SkipToEnd() {
    player_.SkipToEnd();
    Show();
}

void ReplayControls::Frame(double seconds) {
    e_.Frame(seconds);
    // Needed without a press too, since the playback can reach its end by itself.
    Show();
}

void ReplayControls::Show() {
    auto* panels = e_.Find<panels::ScenePanels>();
    if (!panels) return;
    const bool done = player_.done();
    engine::SceneObject* controls = panels->Find(kPanel, "Controls");
    engine::SceneObject* endBar = panels->Find(kPanel, "EndBar");
    // The controls and the end bar take turns: exactly one is on, chosen by done().
    if (controls) controls->SetActive(!done);
    if (endBar) endBar->SetActive(done);
    if (auto* pause =
            panels->Get<text::LocalizationBinding>(kPanel, "Controls/Buttons/Pause/Caption"))
        pause->SetEntry("Translates", player_.paused() ? "replay_resume" : "replay_pause");
    if (auto* fast = panels->Get<uikit::Image>(kPanel, "Controls/Buttons/Fast"))
        fast->SetSprite(player_.doubleSpeed() ? "btn_green" : "btn_blue");
    engine::SceneObject* state = panels->Find(kPanel, "Controls/State");
    if (!state) return;
    // Pause wins over double speed: with both set the line says paused while the fast button stays
    // green. With neither, the null entry hides the line.
    const char* entry = player_.paused()        ? "replay_paused"
                        : player_.doubleSpeed() ? "replay_fast_on"
                                                : nullptr;
    state->SetActive(entry != nullptr);
    if (entry)
        if (auto* caption =
                panels->Get<text::LocalizationBinding>(kPanel, "Controls/State/Caption"))
            caption->SetEntry("Translates", entry);
}

}  // namespace content

/*
 * Runs the page on which the player rebinds actions. Choose asks the engine's input to capture the
 * next press, and Frame hands that press to Take, which either refuses it or changes a copy of the
 * bindings and passes it to Apply to be used and saved. The status line reports each outcome.
 * choosing_ ties these steps together: it holds the waiting action's index, or -1 when nothing
 * waits. Frame ends by refreshing the labels, so an accepted press shows in the same frame.
 */
#include "ui/ControlsManager.h"

#include <string_view>
#include <utility>

#include "host/engine/Bindings.h"
#include "host/engine/Engine.h"
#include "host/text/Localization.h"
#include "ui/ControlsSetting.h"

namespace ui {

namespace {

// Indexed by the value of engine::Action, so the order must match that enum. An action added
// without an entry here would leave a null pointer, from which Text cannot build a string.
constexpr const char* kActionEntries[engine::kActionCount] = {
    "control_up",      "control_down", "control_left", "control_right",
    "control_confirm", "control_back", "control_pause"};

}  // namespace

void ControlsManager::Enabled() {
    // Clearing shownOnce_ makes the next Frame fill every label again, even if neither bindings
    // nor language changed while the page was closed.
    choosing_ = -1;
    shownOnce_ = false;
    Say("controls_hint");
}

void ControlsManager::Disabled() {
    // Closed while waiting: the next press is the game's again.
    if (choosing_ >= 0) engine().input().StopCapture();
    choosing_ = -1;
}

// Without a Localization the entry's own name is shown.
std::string ControlsManager::Text(const std::string& entry) const {
    const text::Localization* texts = engine().Find<text::Localization>();
    return texts != nullptr ? texts->Get("Translates", entry) : entry;
}

std::string ControlsManager::ActionText(engine::Action a) const {
    return Text(kActionEntries[static_cast<size_t>(a)]);
}

std::string ControlsManager::KeyText(engine::Key key) const {
    using engine::Key;
    switch (key) {
        case Key::Space:
            return Text("key_space");
        case Key::Enter:
            return Text("key_enter");
        case Key::Escape:
            return Text("key_escape");
        case Key::Tab:
            return Text("key_tab");
        case Key::Backspace:
            return Text("key_backspace");
        case Key::ArrowUp:
            return Text("key_arrow_up");
        case Key::ArrowDown:
            return Text("key_arrow_down");
        case Key::ArrowLeft:
            return Text("key_arrow_left");
        case Key::ArrowRight:
            return Text("key_arrow_right");
        default:
            return std::string(engine::KeyName(key));
    }
}

std::string ControlsManager::PadText(engine::PadButton button) const {
    using engine::PadButton;
    switch (button) {
        case PadButton::Up:
            return Text("pad_up");
        case PadButton::Down:
            return Text("pad_down");
        case PadButton::Left:
            return Text("pad_left");
        case PadButton::Right:
            return Text("pad_right");
        case PadButton::Back:
            return Text("pad_select");
        default:
            return text::Localization::Format(Text("pad_button"),
                                              {std::string(engine::PadButtonName(button))});
    }
}

// The arguments are replaced even when none are given, so key names from an earlier message do not
// linger.
void ControlsManager::Say(const char* entry, std::vector<std::string> arguments) {
    if (text::LocalizationBinding* line = status.Get()) {
        line->SetEntry(entry);
        line->SetArguments(std::move(arguments));
    }
}

void ControlsManager::Choose(int action) {
    // The index later reaches the entry table and the binding arrays unchecked, so this is the
    // only guard on it.
    if (action < 0 || action >= static_cast<int>(engine::kActionCount)) return;
    choosing_ = action;
    engine().input().CaptureNextPress();
    Say("controls_press", {ActionText(static_cast<engine::Action>(action))});
}

void ControlsManager::ResetToDefaults() {
    // A capture left running would outlast the wait it was started for.
    if (choosing_ >= 0) engine().input().StopCapture();
    choosing_ = -1;
    Apply(engine::Bindings{});
    Say("controls_defaults");
}

// The bindings take effect before they are saved, so a failed save, which SaveControls logs, still
// leaves them working for now.
void ControlsManager::Apply(const engine::Bindings& bindings) {
    engine().input().SetBindings(bindings);
    SaveControls(bindings);
}

void ControlsManager::Take(const engine::Input::Press& press) {
    const auto action = static_cast<engine::Action>(choosing_);
    // Cleared before any check, so each way out below ends the wait, refusals included; another
    // try needs a new Choose.
    choosing_ = -1;
    // A copy: the refusals below return without touching the bindings in use.
    engine::Bindings b = engine().input().bindings();
    const size_t a = static_cast<size_t>(action);
    if (press.isKey) {
        const engine::Key key = press.key;
        if (key == engine::Key::Escape || key == b.keys[a]) {
            Say("controls_cancelled");
            return;
        }
        if (engine::GameKey(key)) {
            Say("controls_game_key", {KeyText(key)});
            return;
        }
        // The holder may be this same action, which is no conflict. For another action, the
        // message tells a key that is fixed to it from one that is merely bound to it.
        if (const auto holder = b.ActionOfKey(key); holder && *holder != action) {
            const bool fixed = engine::FixedActionOfKey(key).has_value();
            Say(fixed ? "controls_kept" : "controls_taken", {KeyText(key), ActionText(*holder)});
            return;
        }
        b.keys[a] = key;
        Apply(b);
        Say("controls_set", {ActionText(action), KeyText(key)});
        return;
    }
    const engine::PadButton button = press.button;
    if (button == b.pads[a]) {
        Say("controls_cancelled");
        return;
    }
    // No test for the same action is needed here, as its own button has already returned above.
    if (const auto holder = b.ActionOfPad(button)) {
        Say("controls_taken", {PadText(button), ActionText(*holder)});
        return;
    }
    b.pads[a] = button;
    Apply(b);
    Say("controls_set", {ActionText(action), PadText(button)});
}

void ControlsManager::ShowBindings() {
    const text::Localization* texts = engine().Find<text::Localization>();
    const uint64_t revision = texts != nullptr ? texts->revision() : 0;
    const engine::Bindings& now = engine().input().bindings();
    // Runs every frame, but the labels are rewritten only after a change of language or bindings.
    // shownOnce_ covers the first pass, when revision 0 and default bindings would already equal
    // the stored values.
    if (shownOnce_ && revision == shownRevision_ && now == shown_) return;
    shownOnce_ = true;
    shownRevision_ = revision;
    shown_ = now;
    for (size_t a = 0; a < engine::kActionCount; ++a)
        if (text::LocalizationBinding* label = bindingLabels[a].Get())
            label->SetArguments({KeyText(now.keys[a]), PadText(now.pads[a])});
}

void ControlsManager::Frame() {
    engine::Input& input = engine().input();
    if (choosing_ >= 0) {
        if (const auto& press = input.Captured())
            Take(*press);
        else if (!input.capturing())
            choosing_ = -1;  // someone else ended the wait
    }
    ShowBindings();
}

void ControlsManager::Handles(engine::HandleVisitor& map) {
    for (auto& label : bindingLabels) map(label);
    map(status);
}

}  // namespace ui

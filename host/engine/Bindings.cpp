/*
 * Translates keys and pad buttons to actions, and all three to and from their stable names. The
 * name tables are indexed by enum value, so one table serves both directions. A key is looked up
 * among the fixed keys first and then in the bindings, and Valid refuses a set in which those two
 * would disagree or one input would stand for two actions.
 */
#include "host/engine/Bindings.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

constexpr std::array<std::string_view, kActionCount> kActionNames = {
    "up", "down", "left", "right", "confirm", "back", "pause"};

// The order must follow the Key enum, since a name's position is its value. Too many names fail to
// compile, but too few leave empty names at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "W",     "A",  "S",       "D",         "Space",     "T",          "Escape", "F11",
    "Enter", "F5", "F3",      "B",         "C",         "E",          "F",      "G",
    "H",     "I",  "J",       "K",         "L",         "M",          "N",      "O",
    "P",     "Q",  "R",       "U",         "V",         "X",          "Y",      "Z",
    "0",     "1",  "2",       "3",         "4",         "5",          "6",      "7",
    "8",     "9",  "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab",    "Backspace"};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames = {
    "A",         "B", "Start", "DPadUp", "DPadDown", "DPadLeft",
    "DPadRight", "X", "Y",     "LB",     "RB",       "Select"};

// Linear search with an exact, case-sensitive match: among the actions "up" gives index 0, "Up"
// gives nothing.
template <class T, size_t N>
std::optional<T> Named(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<T>(i);
    return std::nullopt;
}

}  // namespace

std::optional<Action> FixedActionOfKey(Key key) {
    switch (key) {
        case Key::ArrowUp:
            return Action::Up;
        case Key::ArrowDown:
            return Action::Down;
        case Key::ArrowLeft:
            return Action::Left;
        case Key::ArrowRight:
            return Action::Right;
        case Key::Escape:
            return Action::Back;
        default:
            return std::nullopt;
    }
}

bool GameKey(Key key) {
    return key == Key::Space || key == Key::T || key == Key::F11 || key == Key::F5 ||
           key == Key::F3;
}

// Fixed keys win, so Escape gives Back even if the bindings put it elsewhere.
std::optional<Action> Bindings::ActionOfKey(Key key) const {
    if (auto fixed = FixedActionOfKey(key)) return fixed;
    for (size_t i = 0; i < kActionCount; ++i)
        if (keys[i] == key) return static_cast<Action>(i);
    return std::nullopt;
}

std::optional<Action> Bindings::ActionOfPad(PadButton button) const {
    for (size_t i = 0; i < kActionCount; ++i)
        if (pads[i] == button) return static_cast<Action>(i);
    return std::nullopt;
}

bool Bindings::Valid() const {
    for (size_t i = 0; i < kActionCount; ++i) {
        if (keys[i] >= Key::Count || pads[i] >= PadButton::Count || GameKey(keys[i])) return false;
        // A fixed key may be bound only to its own action: ArrowUp on Up passes, ArrowUp on Down
        // fails.
        const auto fixed = FixedActionOfKey(keys[i]);
        if (fixed && *fixed != static_cast<Action>(i)) return false;
        // Starting at i + 1 compares each pair once. With no duplicates, the first match in
        // ActionOfKey or ActionOfPad is the only one.
        for (size_t j = i + 1; j < kActionCount; ++j)
            if (keys[i] == keys[j] || pads[i] == pads[j]) return false;
    }
    return true;
}

std::string_view ActionName(Action a) {
    return a < Action::Count ? kActionNames[static_cast<size_t>(a)] : "";
}
std::string_view KeyName(Key key) {
    return key < Key::Count ? kKeyNames[static_cast<size_t>(key)] : "";
}
std::string_view PadButtonName(PadButton button) {
    return button < PadButton::Count ? kPadNames[static_cast<size_t>(button)] : "";
}
std::optional<Action> ActionNamed(std::string_view name) {
    return Named<Action>(kActionNames, name);
}
std::optional<Key> KeyNamed(std::string_view name) {
    return Named<Key>(kKeyNames, name);
}
std::optional<PadButton> PadButtonNamed(std::string_view name) {
    return Named<PadButton>(kPadNames, name);
}

}  // namespace engine

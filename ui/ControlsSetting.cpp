/*
 * Keeps the controls in the settings under "controls", as an object from action name to a key name
 * and a pad button name. Loading starts from the defaults and lays each readable entry over them,
 * so a damaged or absent part costs only itself, while a clash between actions discards the whole
 * set. Problems are logged and never stop the caller.
 */
#include "ui/ControlsSetting.h"

#include <nlohmann/json.hpp>
#include <string>

#include "host/engine/Bindings.h"
#include "host/engine/Log.h"
#include "host/storage/SettingsFile.h"

namespace ui {

namespace {

void Complain(const std::string& what) {
    engine::LogError("settings: " + what);
}

}  // namespace

engine::Bindings LoadControls() {
    const engine::Bindings defaults;
    const nlohmann::json j = storage::ReadSettings(false);
    auto it = j.find("controls");
    // Nothing saved yet is an ordinary case, so it is not logged.
    if (it == j.end()) return defaults;
    if (!it->is_object()) {
        Complain("\"controls\" is not a list of actions; using the default keys");
        return defaults;
    }
    engine::Bindings b;
    for (const auto& [name, entry] : it->items()) {
        const auto action = engine::ActionNamed(name);
        if (!action) {
            Complain("no action \"" + name + "\" in \"controls\"; left out");
            continue;
        }
        const size_t a = static_cast<size_t>(*action);
        if (!entry.is_object()) {
            Complain("the controls of \"" + name + "\" are damaged; using its defaults");
            continue;
        }
        if (auto k = entry.find("key"); k != entry.end()) {
            // The type is checked first because get would throw on a value that is not a string;
            // such a value is reported like an unknown name.
            const auto key =
                k->is_string() ? engine::KeyNamed(k->get<std::string>()) : std::nullopt;
            if (key)
                b.keys[a] = *key;
            else
                Complain("no key " + k->dump() + " for \"" + name + "\"; using " +
                         std::string(engine::KeyName(defaults.keys[a])));
        }
        if (auto p = entry.find("pad"); p != entry.end()) {
            const auto pad =
                p->is_string() ? engine::PadButtonNamed(p->get<std::string>()) : std::nullopt;
            if (pad)
                b.pads[a] = *pad;
            else
                Complain("no pad button " + p->dump() + " for \"" + name + "\"; using " +
                         std::string(engine::PadButtonName(defaults.pads[a])));
        }
    }
    // Clashes can only be judged once all entries are in. If the file gives one action the default
    // key of a second and leaves the second out, both end up with that key.
    if (!b.Valid()) {
        Complain("the controls give one key or button to two actions; using the default keys");
        return defaults;
    }
    return b;
}

// Writes every action, changed or not, by name rather than by number, so reordering the enum does
// not shift saved keys. Returns false, after logging, when the write fails.
bool SaveControls(const engine::Bindings& bindings) {
    nlohmann::json controls = nlohmann::json::object();
    for (size_t a = 0; a < engine::kActionCount; ++a) {
        const auto action = static_cast<engine::Action>(a);
        controls[std::string(engine::ActionName(action))] = {
            {"key", std::string(engine::KeyName(bindings.keys[a]))},
            {"pad", std::string(engine::PadButtonName(bindings.pads[a]))}};
    }
    std::string error;
    if (!storage::WriteSetting("controls", controls, error)) {
        Complain("the controls could not be kept (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace ui

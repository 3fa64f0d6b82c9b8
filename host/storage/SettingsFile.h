#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace storage {

// The player's settings (language, window placement): one JSON object in
// $XDG_CONFIG_HOME/leafhop/settings.json (else ~/.config/leafhop), or beside the data when the
// data folder is not the player's own (--data-dir, a headless scratch run, a test), so such a
// run never changes what the player chose.
std::filesystem::path SettingsPath();

// The whole file as an object: empty when it is missing, or (with one log line when `logFaults`)
// unreadable or malformed. The first read or write after an update moves a file left in the data
// folder by earlier versions to its place in the settings folder.
nlohmann::json ReadSettings(bool logFaults);

// Sets one entry and keeps the others. A file that cannot be read is kept aside (".unreadable")
// with one log line, and a new one written. False, with `error`, when it cannot be written.
bool WriteSetting(std::string_view key, const nlohmann::json& value, std::string& error);

}  // namespace storage

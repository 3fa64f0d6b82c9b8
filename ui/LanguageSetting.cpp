#include "ui/LanguageSetting.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/platform/PreferredLanguages.h"
#include "host/storage/SettingsFile.h"

namespace ui {

namespace {

bool IsOurLanguage(std::span<const std::string> ours, std::string_view code) {
    return std::find(ours.begin(), ours.end(), code) != ours.end();
}

}  // namespace

std::optional<std::string> LoadLanguage() {
    const nlohmann::json j = storage::ReadSettings(true);
    auto it = j.find("language");
    if (it == j.end()) return std::nullopt;
    if (!it->is_string()) {
        engine::LogError("settings: \"language\" is not text; choosing one afresh");
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool SaveLanguage(std::string_view code) {
    std::string error;
    if (!storage::WriteSetting("language", std::string(code), error)) {
        engine::LogError("settings: the language could not be kept (" + error + ")");
        return false;
    }
    return true;
}

std::string StartLanguage(std::span<const std::string> ours) {
    if (std::optional<std::string> saved = LoadLanguage()) {
        if (IsOurLanguage(ours, *saved)) return *saved;
        engine::LogError("settings: no language \"" + *saved + "\"; choosing one afresh");
    }
    for (const std::string& code : platform::PreferredLanguages())
        if (IsOurLanguage(ours, code)) return code;
    return "en";
}

}  // namespace ui

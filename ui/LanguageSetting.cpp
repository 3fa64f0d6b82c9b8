/*
 * Reads and writes the player's choices through the settings file. On loading, a missing entry
 * falls back quietly and an unusable one falls back with a log line. StartLanguage builds on
 * LoadLanguage, and FollowSystemMotion on LoadAssists. The loaders only return values;
 * FollowSystemMotion also applies one to the running game.
 */
#include "ui/LanguageSetting.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/engine/Motion.h"
#include "host/platform/PreferredLanguages.h"
#include "host/storage/SettingsFile.h"

namespace ui {

namespace {

// The match is exact: "en-GB" is not found in a list that holds only "en".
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

namespace {

bool ReadFlag(const nlohmann::json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    engine::LogError(std::string("settings: \"") + key + "\" is not true or false; using " +
                     (fallback ? "true" : "false"));
    return fallback;
}

}  // namespace

core::Assists LoadAssists() {
    const nlohmann::json j = storage::ReadSettings(false);
    core::Assists a;
    // The system supplies only the fallback, so a saved false wins over a system that prefers
    // reduced motion.
    a.reducedMotion =
        ReadFlag(j, "reducedMotion", engine::SystemPrefersReducedMotion().value_or(false));
    a.tapToHop = ReadFlag(j, "tapToHop", false);
    a.highContrast = ReadFlag(j, "highContrast", false);
    if (auto it = j.find("gameSpeed"); it != j.end()) {
        if (!it->is_number()) {
            engine::LogError("settings: \"gameSpeed\" is not a number; using 100");
        } else {
            const double asked = it->get<double>();
            // The range is checked before the cast, since converting a double that int cannot hold
            // is undefined; 5000 goes in as 100.
            const int percent = core::Assists::ClampSpeed(
                asked > 1000.0 || asked < 0.0 ? 100 : static_cast<int>(asked));
            // A fraction is logged too: 87.5 is cut to 87 before clamping, and no whole percent
            // equals 87.5.
            if (percent != asked)
                engine::LogError("settings: no game speed " + it->dump() + "; using " +
                                 std::to_string(percent));
            a.speedPercent = percent;
        }
    }
    if (auto it = j.find("textSize"); it != j.end()) {
        // 0 stands for a size not offered. A float such as 100.0 also gives 0, and the default
        // stays.
        const int offered =
            it->is_number_integer() ? core::Assists::OfferedTextSize(it->get<int>()) : 0;
        if (offered == 0)
            engine::LogError("settings: no text size " + it->dump() + "; using 100");
        else
            a.textSizePercent = offered;
    }
    return a;
}

bool SaveAssists(const core::Assists& assists) {
    std::string error;
    // The first failure ends the chain: later entries are not attempted, and the error logged is
    // that of the entry that failed.
    const bool kept = storage::WriteSetting("reducedMotion", assists.reducedMotion, error) &&
                      storage::WriteSetting("tapToHop", assists.tapToHop, error) &&
                      storage::WriteSetting("gameSpeed", assists.speedPercent, error) &&
                      storage::WriteSetting("highContrast", assists.highContrast, error) &&
                      storage::WriteSetting("textSize", assists.textSizePercent, error);
    if (!kept)
        engine::LogError("settings: the accessibility choices could not be kept (" + error + ")");
    return kept;
}

void FollowSystemMotion() {
    // Starts from the choices in use, not the loaded ones, so a choice that could not be saved is
    // kept; only the motion flag is taken from the file.
    core::Assists assists = core::CurrentAssists();
    const bool reduced = LoadAssists().reducedMotion;
    if (reduced == assists.reducedMotion) return;
    assists.reducedMotion = reduced;
    core::UseAssists(assists);
    engine::Log(reduced ? "Reduced motion on, as the system now asks"
                        : "Reduced motion off, as the system now asks");
}

std::string StartLanguage(std::span<const std::string> ours) {
    if (std::optional<std::string> saved = LoadLanguage()) {
        if (IsOurLanguage(ours, *saved)) return *saved;
        engine::LogError("settings: no language \"" + *saved + "\"; choosing one afresh");
    }
    for (const std::string& code : platform::PreferredLanguages())
        if (IsOurLanguage(ours, code)) return code;
    // Returned without a look at `ours`, so that list has to contain it. A language chosen here is
    // not saved, so the next start searches again unless SaveLanguage is called.
    return "en";
}

}  // namespace ui

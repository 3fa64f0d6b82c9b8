/*
 * Keeps the window's rectangle and fullscreen flag as one JSON entry of the settings. RecallWindow
 * looks the entry up and passes its four numbers through ReadInt; one bad field discards the
 * entry, so the caller gets a complete window or none. RememberWindow writes the same five fields
 * under the same key, so the two have to change together.
 */
#include "host/render/WindowMemory.h"

#include <limits>
#include <string>

#include "host/engine/Log.h"
#include "host/storage/SettingsFile.h"

namespace render {

namespace {

constexpr const char* kKey = "window";
// Bigger than any screen: a larger number is a damaged file, not a window.
constexpr int kMostPoints = 1 << 16;

// The value is compared while still 64 bits wide, so 4294967297 is refused and not cut down to 1.
// `out` is written on success alone.
bool ReadInt(const nlohmann::json& j, const char* name, int lowest, int& out) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto value = it->get<std::int64_t>();
    if (value < lowest || value > kMostPoints) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

std::optional<RememberedWindow> RecallWindow() {
    const nlohmann::json settings = storage::ReadSettings(true);
    const auto it = settings.find(kKey);
    if (it == settings.end()) return std::nullopt;
    RememberedWindow w;
    const nlohmann::json& j = *it;
    // The object test comes first because the lookups by name need an object. Negative places are
    // allowed, as a display may lie left of or above the primary one.
    const bool ok = j.is_object() && ReadInt(j, "x", -kMostPoints, w.windowed.x) &&
                    ReadInt(j, "y", -kMostPoints, w.windowed.y) &&
                    ReadInt(j, "width", 1, w.windowed.width) &&
                    ReadInt(j, "height", 1, w.windowed.height) && j.contains("fullscreen") &&
                    j["fullscreen"].is_boolean();
    if (!ok) {
        engine::LogError("settings: \"window\" is malformed (" + j.dump() +
                         "); the window opens in its first place");
        return std::nullopt;
    }
    w.fullscreen = j["fullscreen"].get<bool>();
    return w;
}

bool RememberWindow(const RememberedWindow& w) {
    const nlohmann::json entry = {{"x", w.windowed.x},
                                  {"y", w.windowed.y},
                                  {"width", w.windowed.width},
                                  {"height", w.windowed.height},
                                  {"fullscreen", w.fullscreen}};
    std::string error;
    if (!storage::WriteSetting(kKey, entry, error)) {
        engine::LogError("settings: the window's place could not be kept (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace render

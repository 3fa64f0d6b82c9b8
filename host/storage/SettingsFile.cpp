/*
 * Finds, reads and rewrites the settings JSON. Reads and writes share one path through `ReadInto`,
 * which carries an old file over where that applies and sorts the outcome into missing, object or
 * damaged. A write reads the file afresh, changes one entry and replaces the whole file, so
 * nothing is cached between calls.
 */
#include "host/storage/SettingsFile.h"

#include <cstdlib>
#include <system_error>

#include "host/engine/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"

namespace storage {

namespace {

constexpr std::size_t kSettingsFileLimit = 64 * 1024;
constexpr const char* kFileName = "settings.json";

// Compares the paths as normalised text, so "a/./b" equals "a/b"; symbolic links are not resolved.
bool PlayersOwnData() {
    return DataFolder().lexically_normal() == PlayersDataFolder().lexically_normal();
}

std::filesystem::path ConfigFolder() {
    // Relative values are invalid for XDG variables and are ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An empty variable falls through too: its first character is the terminator, not '/'.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "leafhop";
    return HomeFolder() / ".config" / "leafhop";
}

// Earlier versions kept the settings beside the save. Moved as it is, so whatever it held
// (and a malformed file's fault, logged at its next read) carries over; the old file goes only
// once the new one is written.
void MoveOldSettings(const std::filesystem::path& to) {
    const std::filesystem::path from = DataFolder() / kFileName;
    std::error_code ec;
    // A file already at `to` wins and the old one is left alone. A failing check counts as "not
    // there", so an error on `from` means nothing to move.
    if (std::filesystem::exists(to, ec) || !std::filesystem::exists(from, ec)) return;
    const ReadResult read = ReadFileLimited(from, kSettingsFileLimit);
    if (read.status != ReadStatus::Ok) {
        engine::LogError("settings: " + from.string() + " cannot be moved to " + to.string() +
                         " (" + read.error + "); it stays where it is");
        return;
    }
    std::string error;
    if (!WriteFileAtomically(to, read.bytes, &error)) {
        engine::LogError("settings: " + from.string() + " cannot be moved to " + to.string() +
                         " (" + error + "); it stays where it is");
        return;
    }
    // A failed removal is ignored: `to` exists from now on, so the check above stops a second
    // move.
    std::filesystem::remove(from, ec);
    engine::Log("settings: moved " + from.string() + " to " + to.string());
}

}  // namespace

std::filesystem::path SettingsPath() {
    if (!PlayersOwnData()) return DataFolder() / kFileName;
    return ConfigFolder() / kFileName;
}

namespace {

enum class Found { Missing, Object, Damaged };

// `out` is an object whatever the result, empty unless it is `Object`, so callers can index it by
// key. `fault` is set just for `Damaged`.
Found ReadInto(nlohmann::json& out, std::string& fault) {
    const std::filesystem::path path = SettingsPath();
    // Must come before the read, or settings still in the old place would be reported as missing.
    if (PlayersOwnData()) MoveOldSettings(path);
    out = nlohmann::json::object();
    const ReadResult read = ReadFileLimited(path, kSettingsFileLimit);
    if (read.status == ReadStatus::NotFound) return Found::Missing;
    if (read.status != ReadStatus::Ok) {
        fault = path.string() + " cannot be read (" + read.error + ")";
        return Found::Damaged;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    // Valid JSON such as `[1]` is refused as well, since entries are set by key.
    if (j.is_discarded() || !j.is_object()) {
        fault = path.string() + " is malformed";
        return Found::Damaged;
    }
    out = std::move(j);
    return Found::Object;
}

}  // namespace

nlohmann::json ReadSettings(bool logFaults) {
    nlohmann::json j;
    std::string fault;
    if (ReadInto(j, fault) == Found::Damaged && logFaults)
        engine::LogError("settings: " + fault + "; using the defaults");
    return j;
}

bool WriteSetting(std::string_view key, const nlohmann::json& value, std::string& error) {
    nlohmann::json j;
    std::string fault;
    if (ReadInto(j, fault) == Found::Damaged) {
        // Written afresh, but what the player may still want of it is kept aside.
        const std::filesystem::path aside = MoveAside(SettingsPath(), ".unreadable", &error);
        // Without a copy put aside, nothing is written over the damaged file.
        if (aside.empty()) return false;
        engine::LogError("settings: " + fault + "; kept as " + aside.string() +
                         " and written afresh");
    }
    // After damage `j` is empty, so the new file holds this one entry.
    j[std::string(key)] = value;
    const std::string text = j.dump(2) + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteFileAtomically(SettingsPath(), {bytes, text.size()}, &error);
}

}  // namespace storage

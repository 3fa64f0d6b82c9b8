/*
 * Turns the player's record into the bytes on disk and back, and decides what becomes of a file
 * that cannot be used as it stands. Loading reads, decodes and validates in that order; a file
 * that fails a step is moved aside or left in place, and a record the limits change is swapped for
 * its repaired form. The session carries the outcome: once a load sets localSavesOff, later saves
 * given that session write nothing, so a load has to come before the saves it is meant to guard.
 */
#include "progress/SaveSystem.h"

#include <string>

#include "host/engine/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "progress/SaveFileCodec.h"

namespace progress {

namespace {

constexpr const char* kNoLocalSaves =
    "; progress is not saved on this device until the game is closed";

// The file as it was goes aside and the repaired record takes its place at once, so the original
// is kept a single time and the next start finds nothing to repair.
void KeepRepaired(const std::filesystem::path& path, const PlayerData& record,
                  const std::vector<RecordRepair>& repairs, SaveSession& session) {
    const std::string what = "Save file repaired: " + DescribeRepairs(repairs);
    std::string moveError;
    // The move comes before the write because both use the same path: written first, the repaired
    // record would replace the original that is to be kept.
    const std::filesystem::path kept = storage::MoveAside(path, ".repaired", &moveError);
    if (kept.empty()) {
        // The original still lies at the path, so the next save would destroy it; local saves stop
        // for this session.
        session.localSavesOff = true;
        engine::LogError(what + "; the original could not be kept aside (" + moveError + ")" +
                         kNoLocalSaves);
        return;
    }
    std::string error;
    // If this fails, the original is already under its new name and local saves stay on, so a
    // later SaveData can still create the file.
    if (!storage::WriteFileAtomically(path, SaveFileCodec::Encode(record), &error)) {
        engine::LogError(what + "; the original is kept as " + kept.string() +
                         "; the repaired record is not written yet (" + error + ")");
        return;
    }
    engine::LogWarning(what + "; the original is kept as " + kept.string());
}

}  // namespace

std::filesystem::path SaveSystem::SavePath() {
    return storage::DataFolder() / "data.fr";
}

void SaveSystem::SaveData(const PlayerData& playerData) {
    // A new session has local saves on, so a save that must respect what an earlier LoadData found
    // needs the form that takes the session.
    SaveSession session;
    SaveData(playerData, session);
}

std::optional<PlayerData> SaveSystem::LoadData(const RecordLimits& limits) {
    SaveSession session;
    return LoadData(limits, session);
}

void SaveSystem::SaveData(const PlayerData& playerData, SaveSession& session) {
    if (session.localSavesOff) return;  // said once, when the file was found
    const std::filesystem::path path = SavePath();
    const std::vector<std::uint8_t> bytes = SaveFileCodec::Encode(playerData);
    std::string error;
    if (!storage::WriteFileAtomically(path, bytes, &error)) {
        engine::LogError("Could not write the save file, the previous one is kept: " + error);
    }
}

std::optional<PlayerData> SaveSystem::LoadData(const RecordLimits& limits, SaveSession& session) {
    // Each load judges the file afresh, so what an earlier load found does not carry over.
    session.localSavesOff = false;
    const std::filesystem::path path = SavePath();
    storage::ReadResult file = storage::ReadFileLimited(path, SaveFileCodec::kMaxFileBytes);
    if (file.status == storage::ReadStatus::NotFound) {
        // A fresh install has none: nothing is wrong.
        engine::Log("Save file not found");
        return std::nullopt;
    }
    if (file.status == storage::ReadStatus::Failed) {
        // Not damage: its bytes were never seen. It stays where it is, and nothing is written
        // over it.
        session.localSavesOff = true;
        engine::LogError("Save file " + path.string() + " cannot be read (" + file.error +
                         "); it is left as it is" + kNoLocalSaves);
        return std::nullopt;
    }
    std::string reason;
    if (file.status == storage::ReadStatus::Ok) {
        SaveFileCodec::Result decoded = SaveFileCodec::Decode(file.bytes);
        if (decoded.status == SaveFileCodec::Status::Ok) {
            const std::vector<RecordRepair> repairs = ValidateRecord(*decoded.record, limits);
            // Even when the repaired record cannot be stored, the caller still gets it and play
            // goes on with it.
            if (!repairs.empty()) KeepRepaired(path, *decoded.record, repairs, session);
            return std::move(decoded.record);
        }
        reason = decoded.error;
    } else {
        reason = file.error;
    }
    std::string moveError;
    const std::filesystem::path kept = storage::MoveAside(path, ".unreadable", &moveError);
    if (kept.empty()) {
        session.localSavesOff = true;
        engine::LogError("Save file " + path.string() + " could not be read (" + reason +
                         ") nor kept aside (" + moveError + ")" + kNoLocalSaves);
    } else {
        engine::LogError("Save file could not be read (" + reason + "); kept it as " +
                         kept.string());
    }
    return std::nullopt;
}

}  // namespace progress

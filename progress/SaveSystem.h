#pragma once

#include <filesystem>
#include <optional>

#include "progress/PlayerData.h"
#include "progress/RecordValidation.h"

namespace progress {

// What one start of the game has found out about its save file. Each engine has its own
// (`engine.Service<SaveSession>()`), so a new start begins with local saves on.
struct SaveSession {
    // Set when this start found a save it must not write over.
    bool localSavesOff = false;
};

// The local copy of the saved record: "data.fr" in the data folder. Keeps no state: what a
// start must remember is in its session; the forms without one use a session of their own.
class SaveSystem {
  public:
    // Replaces the file with the record. A failed write keeps the previous file and logs one
    // line; play goes on either way.
    static void SaveData(const PlayerData& playerData, SaveSession& session);
    static void SaveData(const PlayerData& playerData);

    // The stored record, or nothing when there is no file ("Save file not found" on the error
    // log) or when the file holds no readable record. Such a file is first moved aside to
    // "data.fr.unreadable" so the next save cannot overwrite what it holds. A file that cannot
    // be read at all, or that is damaged and cannot be moved aside, stays as it is and turns
    // the session's local saves off until its next LoadData (the next start of the game), with
    // one message.
    // A record that `limits` would change is repaired: the file as it was is kept as
    // "data.fr.repaired", the repaired record takes its place, and one line names each change.
    static std::optional<PlayerData> LoadData(const RecordLimits& limits, SaveSession& session);
    static std::optional<PlayerData> LoadData(const RecordLimits& limits = {});

    static std::filesystem::path SavePath();
};

}  // namespace progress

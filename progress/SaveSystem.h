#pragma once

#include <filesystem>
#include <optional>

#include "progress/PlayerData.h"

namespace progress {

// The local copy of the saved record: "data.fr" in the data folder.
class SaveSystem {
  public:
    // Replaces the file with the record. A failed write keeps the previous file and logs one
    // line; play goes on either way.
    static void SaveData(const PlayerData& playerData);

    // The stored record, or nothing when there is no file ("Save file not found" on the error
    // log) or when the file holds no readable record. Such a file is first moved aside to
    // "data.fr.unreadable" so the next save cannot overwrite what it holds.
    static std::optional<PlayerData> LoadData();

    static std::filesystem::path SavePath();
};

}  // namespace progress

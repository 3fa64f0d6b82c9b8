#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/Replay.h"

namespace run {

// The replays kept beside the save, in "replays": the best run ("best") and the last runs
// ("run-000001" on), the oldest dropped. Each file is written atomically.
class ReplayShelf {
  public:
    static constexpr size_t kLastRuns = 20;
    static constexpr const char* kBest = "best";
    static constexpr const char* kExtension = ".replay";

    static std::filesystem::path Folder();
    // Removes what a write killed halfway left in the folder; returns how many. Only while no
    // other start can write there (under the data folder's lock).
    static int RemoveLeftoverTemporaries();
    // Keeps a run that ended: as the newest of the last runs, and as the best when it beats
    // the best kept (or the best is unreadable or another version's).
    static bool Keep(const Replay& replay, std::string* error = nullptr);

    struct Entry {
        std::string name;
        std::filesystem::path path;
    };
    // The best first, then the last runs from the newest.
    static std::vector<Entry> List();
    // The file of a kept replay by its name; nothing for a name that is not one.
    static std::optional<std::filesystem::path> Find(const std::string& name);

    // Reads a replay file with its bound; `error` is one line on failure.
    static ReplayRead Read(const std::filesystem::path& path);
};

}  // namespace run

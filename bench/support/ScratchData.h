#pragma once
// A scratch data folder for the game state of a benchmark, never the player's: made on
// construction, removed with everything in it on destruction.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/storage/DataFolder.h"

namespace bench {

struct ScratchData {
    std::filesystem::path path;
    std::optional<std::filesystem::path> previous;
    ScratchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
        previous = storage::SetDataFolderOverride(path / "data");
        platform::SetNetworkReachableOverride(false);
    }
    ~ScratchData() {
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
};

}  // namespace bench

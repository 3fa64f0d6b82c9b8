#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace storage {

// The folder where the game keeps its files: the --data-dir override when one is set, else
// $XDG_DATA_HOME/leafhop, else ~/.local/share/leafhop. Worked out afresh at every call.
std::filesystem::path DataFolder();
// The same without the override: the player's own data folder.
std::filesystem::path PlayersDataFolder();
// $HOME, else the account's home, else the working folder.
std::filesystem::path HomeFolder();

// Sets (or, with nullopt, clears) the override. Returns the previous override.
std::optional<std::filesystem::path> SetDataFolderOverride(
    std::optional<std::filesystem::path> folder);
// Moves on at every SetDataFolderOverride: with the two environment variables, all that
// DataFolder depends on, so a caller can tell it is unchanged without working it out.
std::uint64_t DataFolderOverrideGeneration();

}  // namespace storage

/*
 * Works out the folder for the game's files from a process-wide override, the environment or the
 * account's home. Setting the override also moves a counter on, which lets callers notice that a
 * path they kept may be out of date.
 */
#include "host/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace storage {

namespace {

std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::uint64_t& OverrideGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}

}  // namespace

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty or relative HOME counts as unset.
    if (home != nullptr && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry gives a return of 0 with found left null, so both are
    // checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        // pw_dir points into buffer, so it is copied into the returned path before buffer goes.
        return found->pw_dir;
    }
    // No home at all (a bare service account): keep the data beside the working folder.
    return std::filesystem::current_path();
}

std::filesystem::path DataFolder() {
    if (Override()) return *Override();
    return PlayersDataFolder();
}

std::filesystem::path PlayersDataFolder() {
    // Relative values are invalid for XDG variables and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "leafhop";
    return HomeFolder() / ".local" / "share" / "leafhop";
}

std::uint64_t DataFolderOverrideGeneration() {
    return OverrideGeneration();
}

std::optional<std::filesystem::path> SetDataFolderOverride(
    std::optional<std::filesystem::path> folder) {
    ++OverrideGeneration();
    // Passing the returned value back in restores the earlier override, which moves the counter on
    // again.
    return std::exchange(Override(), std::move(folder));
}

}  // namespace storage

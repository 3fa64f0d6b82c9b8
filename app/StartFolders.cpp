/*
 * Settles where one start of the game writes and clears up what killed starts left. Take picks the
 * data folder, locks it, points storage and the cloud store at it and then removes leftover
 * temporaries; that order matters, since the clearing relies on the lock. The object it returns
 * carries the lock, the scratch path and the store, and its end undoes the override and the
 * scratch folder. FolderProblem stands apart: it only looks at a path and changes nothing.
 */
#include "app/StartFolders.h"

#include <stdlib.h>

#include <system_error>
#include <utility>
#include <vector>

#include "host/platform/CloudStore.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "progress/CloudSaving.h"
#include "run/ReplayShelf.h"

namespace app {

namespace {

std::filesystem::path MakeScratch(std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-headless-XXXXXX");
    // mkdtemp fills in the six X's in place, so the string holds the real folder's name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error =
            "cannot make a scratch folder under " + std::filesystem::temp_directory_path().string();
        return {};
    }
    return pattern;
}

void RemoveScratch(const std::filesystem::path& scratch) {
    std::error_code ec;
    // An empty path means no scratch folder was made. The error_code form keeps a failed removal
    // from throwing out of the destructor.
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
}

}  // namespace

std::string FolderProblem(const std::filesystem::path& folder) {
    // A folder not made yet is made at the first save: only what already stands in the way counts.
    std::error_code ec;
    // Climbs until something exists: for /a/b/c with only the folder /a there, c and b are not
    // found and /a ends the search with no problem.
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        const std::filesystem::file_status status = std::filesystem::status(at, ec);
        if (status.type() == std::filesystem::file_type::not_found) {
            // The root is its own parent, so without this stop the climb would never end.
            if (at == at.parent_path()) break;
            continue;
        }
        if (std::filesystem::is_directory(status)) return {};
        if (ec && status.type() == std::filesystem::file_type::unknown)
            return "\"" + folder.string() + "\" cannot be looked at: " + ec.message();
        return at == folder
                   ? "\"" + folder.string() + "\" is a file, not a folder"
                   : "\"" + folder.string() + "\" lies inside the file \"" + at.string() + "\"";
    }
    return {};
}

std::optional<StartFolders> StartFolders::Take(const platform::Options& options,
                                               std::string& error) {
    std::filesystem::path scratch;
    std::filesystem::path data;
    if (!options.dataDir.empty()) {
        data = options.dataDir;
    } else if (options.headless) {
        scratch = MakeScratch(error);
        if (scratch.empty()) return std::nullopt;
        data = scratch / "data";
    } else {
        data = storage::DataFolder();
    }
    std::optional<storage::FolderLock> lock = storage::FolderLock::Take(data, error);
    if (!lock) {
        RemoveScratch(scratch);
        return std::nullopt;
    }
    // Set only once the lock is held, so a refused start leaves the override as it was.
    storage::SetDataFolderOverride(data);
    auto store = std::make_unique<platform::CloudStore>();
    platform::CloudStore& cloud = *store;
    if (!options.cloudDir.empty()) cloud.SetFolder(std::filesystem::path(options.cloudDir));
    cloud.SetMemoryFile(data / kCloudMemoryName);

    // Under the lock no other start writes here: what a killed one left is ours to clear.
    const std::string saves[] = {"data.fr", "data.fr.bak", kCloudMemoryName};
    storage::RemoveLeftoverTemporaries(data, saves);
    // A linked save is written beside its target, so a killed write leaves its file there.
    const std::filesystem::path target = storage::FollowLinks(data / "data.fr");
    if (target != data / "data.fr") {
        const std::string targetName[] = {target.filename().string()};
        storage::RemoveLeftoverTemporaries(target.parent_path(), targetName);
    }
    run::ReplayShelf::RemoveLeftoverTemporaries();
    // The cloud folder may be shared with other games: cleared under its own lock.
    const std::string keys[] = {progress::CloudSaving::kDefaultCloudKey};
    cloud.RemoveLeftoverTemporaries(keys);
    return StartFolders(std::move(*lock), std::move(scratch), std::move(store));
}

// The moved-from object gives up ownership; otherwise its destructor would clear the override
// while the new holder still needs it.
StartFolders::StartFolders(StartFolders&& other) noexcept
    : lock_(std::move(other.lock_)),
      scratch_(std::move(other.scratch_)),
      cloud_(std::move(other.cloud_)),
      owner_(std::exchange(other.owner_, false)) {}

StartFolders::~StartFolders() {
    if (!owner_) return;
    // Members are destroyed after this body, so the scratch folder goes while the lock is still
    // held.
    storage::SetDataFolderOverride(std::nullopt);
    RemoveScratch(scratch_);
}

}  // namespace app

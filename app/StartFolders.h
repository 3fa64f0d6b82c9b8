#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/platform/CloudStore.h"
#include "host/platform/CommandLine.h"
#include "host/storage/FolderLock.h"

namespace app {

// Why a folder named on the command line cannot be one (it is a file, or lies inside one), for
// a start to refuse at once instead of failing at every save; empty when it can.
std::string FolderProblem(const std::filesystem::path& folder);

// The folders one start of the game writes to, held for its whole life: the data folder (the
// --data-dir one; else the player's own for the window, a fresh scratch folder for headless
// runs, so a tool never touches a player's save), its lock, and the cloud store. Taking them
// also removes the temporary files a killed earlier start left there.
class StartFolders {
  public:
    // Sets the process's data folder and sets up the cloud store that the start's engines are
    // given. Nothing (and `error` naming the folder) when
    // another game holds the data folder or it cannot be used.
    static std::optional<StartFolders> Take(const platform::Options& options, std::string& error);

    StartFolders(StartFolders&& other) noexcept;
    StartFolders& operator=(StartFolders&&) = delete;
    StartFolders(const StartFolders&) = delete;
    StartFolders& operator=(const StartFolders&) = delete;
    // Lets the lock go, removes the scratch folder and clears the override it set.
    ~StartFolders();

    const std::filesystem::path& data() const { return lock_.folder(); }
    // The start's cloud store (--cloud-dir, else "cloud" beside the save): each engine of the
    // start is handed it (`Engine::Provide`), so what one wrote the next does not take for
    // another device's.
    platform::CloudStore& cloud() const { return *cloud_; }

    // In the data folder: what this device last wrote to the cloud folder.
    static constexpr const char* kCloudMemoryName = "cloud.written";
    bool scratch() const { return !scratch_.empty(); }

  private:
    StartFolders(storage::FolderLock lock, std::filesystem::path scratch,
                 std::unique_ptr<platform::CloudStore> cloud)
        : lock_(std::move(lock)), scratch_(std::move(scratch)), cloud_(std::move(cloud)) {}

    storage::FolderLock lock_;
    std::filesystem::path scratch_;
    std::unique_ptr<platform::CloudStore> cloud_;
    bool owner_ = true;
};

}  // namespace app

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace storage {

// An exclusive advisory lock on a data folder, held for as long as the object lives, so that
// two games (or a game and the save tool) never write one save over the other. The lock is the
// system's lock on a small file in the folder: it goes away with the process that held it, so
// the file a killed game leaves behind never blocks the next one.
class FolderLock {
  public:
    // Takes the lock, making the folder when it is missing. Nothing when another process holds
    // it or the folder cannot be used; `error` then says so, naming the folder.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string& error);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::filesystem::path& folder() const { return folder_; }

    static constexpr const char* kFileName = "leafhop.lock";

  private:
    FolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}

    std::filesystem::path folder_;
    int fd_ = -1;
};

}  // namespace storage

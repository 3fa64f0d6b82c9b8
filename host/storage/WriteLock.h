#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace storage {

// Makes a look at a file in a shared folder and the replacement that depends on it one step
// for every writer that takes the same lock, in this process or another. Holds are brief; a
// writer that cannot have the lock within its wait gives up and tries again later rather than
// stall the game.
class WriteLock {
  public:
    // The lock is held for as long as this lives.
    class Hold {
      public:
        virtual ~Hold() = default;
    };

    virtual ~WriteLock() = default;
    // Waits at most `wait`. Nothing when the folder stayed held that long or cannot be locked;
    // `error` then says which, naming the folder.
    virtual std::unique_ptr<Hold> Take(const std::filesystem::path& folder,
                                       std::chrono::milliseconds wait, std::string& error) = 0;
};

// The system's advisory lock (flock) on a small file in the folder, which it makes when
// missing. Every process that takes it on the same file is kept apart, as are two holders in
// one process. The kernel lets go when the holder dies, however it dies, so a killed game
// never leaves the folder locked; the file it leaves behind is harmless. The file stays empty:
// a sync tool that carries it carries nothing.
class FileWriteLock final : public WriteLock {
  public:
    explicit FileWriteLock(std::string fileName) : fileName_(std::move(fileName)) {}
    std::unique_ptr<Hold> Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                               std::string& error) override;

  private:
    std::string fileName_;
};

// For a target whose storage no other process shares (the browser): keeps the holders of this
// process apart, one lock per folder, and touches no file.
class InProcessWriteLock final : public WriteLock {
  public:
    std::unique_ptr<Hold> Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                               std::string& error) override;
};

}  // namespace storage

/*
 * Gives a folder to one holder at a time, either through flock on a file inside it or through a
 * process-wide set of folder names. Both forms of `Take` wait up to a limit and return a hold
 * whose destructor releases the lock, or null with `error` set. The file lock polls, while the
 * in-process one sleeps until a release signals it.
 */
#include "host/storage/WriteLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace storage {

namespace {

std::string Waited(std::chrono::milliseconds wait) {
    return std::to_string(wait.count()) + " ms";
}

// Owns the locked descriptor. A copy would close the same number twice, perhaps after another file
// had been given it.
class FileHold final : public WriteLock::Hold {
  public:
    explicit FileHold(int fd) : fd_(fd) {}
    ~FileHold() override { ::close(fd_); }  // closing lets the lock go
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<WriteLock::Hold> FileWriteLock::Take(const std::filesystem::path& folder,
                                                     std::chrono::milliseconds wait,
                                                     std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot use the folder " + folder.string() + ": " + ec.message();
        return nullptr;
    }
    const std::filesystem::path file = folder / fileName_;
    // Non-blocking so that a pipe put in its place cannot stall the open.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // O_CLOEXEC matters for the lock too: a program started meanwhile would inherit the descriptor
    // and keep the lock alive after the hold is gone.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A lock file someone else made and we may not write is still one to lock.
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the file checked is the file locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the lock file " + file.string() + " is not a regular file";
        return nullptr;
    }
    // Polled rather than a blocking flock, which could not be bounded in time; often, because a
    // busy writer lets go only briefly between its holds.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    constexpr auto kPause = std::chrono::microseconds(200);
    // The lock is tried before the clock is read, so a wait of zero still makes one attempt.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<FileHold>(fd);
        // Copied at once, because the close below may change errno.
        const int err = errno;
        if (err == EINTR) continue;
        // EWOULDBLOCK means another holder; waiting would not cure other errors.
        if (err != EWOULDBLOCK) {
            ::close(fd);
            error = "cannot lock " + file.string() + ": " + std::strerror(err);
            return nullptr;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::close(fd);
            error = "the folder " + folder.string() + " stayed locked for " + Waited(wait) +
                    " by the holder of " + file.string();
            return nullptr;
        }
        // The last pause is cut to the time left: with 50 µs to go it sleeps for 50, not 200, then
        // tries once more.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kPause, deadline - now));
    }
}

namespace {

// Guards `heldFolders`, which has one key for each folder now held; `heldChanged` is signalled
// after a key is erased.
std::mutex heldMutex;
std::condition_variable heldChanged;
std::set<std::string> heldFolders;

class InProcessHold final : public WriteLock::Hold {
  public:
    explicit InProcessHold(std::string folder) : folder_(std::move(folder)) {}
    ~InProcessHold() override {
        {
            const std::lock_guard guard(heldMutex);
            heldFolders.erase(folder_);
        }
        // Wakes all waiters, since they may want different folders and a single wake could reach
        // the wrong one. The mutex is already free, so they need not block on it again.
        heldChanged.notify_all();
    }
    InProcessHold(const InProcessHold&) = delete;
    InProcessHold& operator=(const InProcessHold&) = delete;

  private:
    std::string folder_;
};

}  // namespace

std::unique_ptr<WriteLock::Hold> InProcessWriteLock::Take(const std::filesystem::path& folder,
                                                          std::chrono::milliseconds wait,
                                                          std::string& error) {
    // One spelling per folder, so "a/b" and "a/./b" are one lock.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    // If no absolute path can be made, the folder as given serves as the key.
    const std::string key = (ec ? folder : absolute).lexically_normal().string();
    std::unique_lock guard(heldMutex);
    // The condition is tested before any waiting and again after each wake, so a free folder is
    // taken at once.
    if (!heldChanged.wait_for(guard, wait, [&] { return heldFolders.count(key) == 0; })) {
        error = "the folder " + folder.string() + " stayed locked for " + Waited(wait);
        return nullptr;
    }
    // The mutex has been held since the test succeeded, so no other thread can insert the key in
    // between.
    heldFolders.insert(key);
    return std::make_unique<InProcessHold>(key);
}

}  // namespace storage

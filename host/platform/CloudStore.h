#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/storage/WriteLock.h"

namespace platform {

// The cloud key-value store: one file per key in a folder that any sync tool can carry between
// devices (by default "cloud" beside the save; --cloud-dir moves it). A configured folder means
// the store is available. Values are written atomically.
//
// Notifications run on the main thread from Poll(), which the game calls every frame:
//  - synchronise complete, on the Poll after Synchronize(), with whether the folder is usable;
//  - saved-data change, when the file of a watched key was changed from outside this process
//    (noticed at a synchronise and at most once per second of real time otherwise). Only the
//    watched keys' files are looked at, never the whole folder, however many files it holds;
//  - user change, when the store was pointed at another folder (the folder is the "user"),
//    noticed at the next synchronise or look at the folder.
// Between those, Poll costs a comparison: it can run every frame.
//
// A value is never destroyed unseen: replacing a value that someone else wrote (it changed
// since this process last read or wrote it) first keeps it as a conflict copy,
// "<key>.conflict-<its UTC time>", beside it. Another game on another data folder may share the
// folder and save at the same moment, so the look at the value and its replacement are one
// step under the folder's write lock ("cloud.lock" in the folder). A save that cannot have the
// lock in time leaves the cloud value as it is (one log line) and the next save writes it; the
// local save never waits on it. A sync tool that ignores the lock still only ever finds whole
// values, each swapped into place; what it put there after the look is kept all the same.
class CloudStore {
  public:
    struct SynchronizeResult {
        bool success = false;
    };
    struct SavedDataChange {
        std::vector<std::string> changedKeys;
    };
    struct UserChange {
        std::string user;
    };

    using SynchronizeHandler = std::function<void(const SynchronizeResult&)>;
    using SavedDataHandler = std::function<void(const SavedDataChange&)>;
    using UserHandler = std::function<void(const UserChange&, const std::string& error)>;
    using Subscription = std::uint64_t;

    // nullopt: the folder "cloud" beside the save.
    void SetFolder(std::optional<std::filesystem::path> folder);
    // No store on this device: not available, nothing is read or written.
    void SetAvailable(bool available) { available_ = available; }
    // Where the store remembers, between starts, what this device last wrote under each key
    // (a fingerprint, not the value): a value found changed since then is another device's,
    // kept as a conflict copy before anything replaces it. Kept outside the cloud folder, so no
    // sync tool carries it. None: remembered for this process only.
    void SetMemoryFile(std::optional<std::filesystem::path> file);
    // How the folder is locked for a write (the lock file by default), and how long a write
    // waits for it.
    void SetWriteLock(std::shared_ptr<storage::WriteLock> lock) { lock_ = std::move(lock); }
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    bool IsAvailable() const { return available_; }
    std::filesystem::path Folder() const;

    void Synchronize();
    // Delivers pending notifications. `realTime` is the engine's unscaled clock in seconds.
    void Poll(double realTime);

    // Keys read or written are watched from then on; Watch adds one before it is first used.
    void Watch(std::string_view key);

    std::optional<std::string> GetString(std::string_view key);
    // False (and one log line) when the value could not be stored; the old value is kept.
    bool SetString(std::string_view key, std::string_view text);
    // Moves the key's value aside to "<file><suffix>" (or "<file><suffix>.N") so that nothing
    // writes over it, and returns where it went. When it cannot be moved, returns an empty path
    // and refuses every later write of the key in this process.
    std::filesystem::path KeepAside(std::string_view key, const std::string& suffix,
                                    std::string* error = nullptr);
    // The value in the folder now, and the value this process last read or wrote.
    std::pair<std::string, std::string> ReadCloudAndLocal(std::string_view key,
                                                          std::string_view defaultText);
    // Removes what a killed write of one of the keys left in the folder, if no write of another
    // process is at work there now (otherwise a later start does it); returns how many.
    int RemoveLeftoverTemporaries(std::span<const std::string> keys);

    Subscription OnSynchronizeComplete(SynchronizeHandler handler);
    Subscription OnSavedDataChange(SavedDataHandler handler);
    Subscription OnUserChange(UserHandler handler);
    void Unsubscribe(Subscription id);

    // The file name a key is kept under: letters, digits, '-' and '_' as they are, every other
    // byte as %XX, so no key can name a path outside the folder.
    static std::string FileNameOf(std::string_view key);
    static std::optional<std::string> KeyOf(std::string_view fileName);

    static constexpr std::size_t kMaxValueBytes = std::size_t{1} << 20;
    static constexpr double kPollInterval = 1.0;
    // Shared by every game that writes the folder, whatever its version: not to be renamed.
    static constexpr const char* kLockFileName = "cloud.lock";
    // A write holds the lock for a few milliseconds; far longer means a stuck holder.
    static constexpr std::chrono::milliseconds kLockWait{500};
    static constexpr int kMaxConflictCopies = 9999;

  private:
    struct Stamp {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::uintmax_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::optional<Stamp> StampOf(const std::string& key) const;
    static std::optional<Stamp> StampOfFile(const std::filesystem::path& file);
    // Whether what Folder() depends on may have changed since the last poll; allocates nothing.
    bool FolderMayHaveChanged();
    static std::string Fingerprint(std::string_view text);
    static bool Remembered(const std::string& remembered, const std::string& fingerprint);
    void LoadMemory();
    void SaveMemory() const;
    void NoticeChanges();
    void Remember(const std::string& key);
    // Keeps the value there now as a conflict copy unless it is ours to replace; `looked` is
    // the file it decided on. False when it must be kept and could not be.
    bool KeepIfTheirs(const std::string& key, std::optional<Stamp>& looked);
    // Drops the file a write swapped out if it is the one looked at, else keeps it.
    void KeepIfArrived(const std::string& key, const std::filesystem::path& replaced,
                       const std::optional<Stamp>& looked);
    // The folder's write lock, or nothing with `error` saying why.
    std::unique_ptr<storage::WriteLock::Hold> LockFolder(std::string& error);

    std::optional<std::filesystem::path> folder_;
    bool available_ = true;
    bool syncPending_ = false;
    bool scanned_ = false;
    std::string lastUser_;
    double nextPoll_ = 0.0;
    std::map<std::string, Stamp> known_;
    std::map<std::string, std::string> local_;
    // The file as this process last read or wrote it, to tell someone else's write from ours.
    std::map<std::string, Stamp> seen_;
    std::vector<std::string> watched_;
    // The file of each watched key in the folder last polled, so a poll allocates nothing.
    std::vector<std::filesystem::path> watchedFiles_;
    std::uint64_t folderGeneration_ = 0;
    std::uint64_t polledFolderGeneration_ = UINT64_MAX;
    std::uint64_t polledDataGeneration_ = UINT64_MAX;
    std::string polledXdg_, polledHome_;
    bool polledXdgSet_ = false, polledHomeSet_ = false;
    std::vector<std::string> frozen_;
    std::optional<std::filesystem::path> memoryFile_;
    // Key -> fingerprint of what this device last wrote there, from earlier starts too.
    std::map<std::string, std::string> written_;
    std::shared_ptr<storage::WriteLock> lock_ =
        std::make_shared<storage::FileWriteLock>(kLockFileName);
    std::chrono::milliseconds lockWait_ = kLockWait;
    // Since a wait for the lock ran out, and it has not been had since.
    bool lockStuck_ = false;

    Subscription nextSubscription_ = 1;
    std::vector<std::pair<Subscription, SynchronizeHandler>> syncHandlers_;
    std::vector<std::pair<Subscription, SavedDataHandler>> dataHandlers_;
    std::vector<std::pair<Subscription, UserHandler>> userHandlers_;
};

}  // namespace platform

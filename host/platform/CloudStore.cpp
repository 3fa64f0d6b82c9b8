#include "host/platform/CloudStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <system_error>

#include "host/engine/Log.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"

namespace platform {

namespace {

bool Plain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Copies the handlers first so a handler may subscribe or unsubscribe.
template <typename List, typename... Args>
void Notify(const List& handlers, const Args&... args) {
    const List copy = handlers;
    for (const auto& [id, handler] : copy) handler(args...);
}

}  // namespace

void CloudStore::SetFolder(std::optional<std::filesystem::path> folder) {
    folder_ = std::move(folder);
    ++folderGeneration_;
    lockStuck_ = false;  // another folder, another lock
}

bool CloudStore::FolderMayHaveChanged() {
    auto same = [](bool& wasSet, std::string& was, const char* now) {
        if (now == nullptr ? !wasSet : wasSet && was == now) return true;
        wasSet = now != nullptr;
        was = now != nullptr ? now : "";
        return false;
    };
    bool changed = polledFolderGeneration_ != folderGeneration_ ||
                   polledDataGeneration_ != storage::DataFolderOverrideGeneration();
    // Both are always looked at, so each keeps what it last saw.
    changed = !same(polledXdgSet_, polledXdg_, std::getenv("XDG_DATA_HOME")) || changed;
    changed = !same(polledHomeSet_, polledHome_, std::getenv("HOME")) || changed;
    polledFolderGeneration_ = folderGeneration_;
    polledDataGeneration_ = storage::DataFolderOverrideGeneration();
    return changed;
}

std::filesystem::path CloudStore::Folder() const {
    return folder_ ? *folder_ : storage::DataFolder() / "cloud";
}

std::string CloudStore::FileNameOf(std::string_view key) {
    static const char* hex = "0123456789ABCDEF";
    std::string name;
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (Plain(u)) {
            name.push_back(c);
        } else {
            name.push_back('%');
            name.push_back(hex[u >> 4]);
            name.push_back(hex[u & 0xF]);
        }
    }
    return name;
}

std::optional<std::string> CloudStore::KeyOf(std::string_view fileName) {
    std::string key;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (Plain(static_cast<unsigned char>(c))) {
            key.push_back(c);
        } else if (c == '%' && i + 2 < fileName.size() && HexValue(fileName[i + 1]) >= 0 &&
                   HexValue(fileName[i + 2]) >= 0) {
            key.push_back(
                static_cast<char>(HexValue(fileName[i + 1]) * 16 + HexValue(fileName[i + 2])));
            i += 2;
        } else {
            return std::nullopt;  // temporary files and anything not written by the store
        }
    }
    // One spelling per key: "%41" is not a second name for "A".
    if (key.empty() || FileNameOf(key) != fileName) return std::nullopt;
    return key;
}

void CloudStore::SetMemoryFile(std::optional<std::filesystem::path> file) {
    memoryFile_ = std::move(file);
    LoadMemory();
}

bool CloudStore::Remembered(const std::string& remembered, const std::string& fingerprint) {
    // One fingerprint, or the two of a write that may not have finished: "old,new".
    std::size_t at = 0;
    while (at <= remembered.size()) {
        const std::size_t end = std::min(remembered.find(',', at), remembered.size());
        if (remembered.compare(at, end - at, fingerprint) == 0) return true;
        at = end + 1;
    }
    return false;
}

std::string CloudStore::Fingerprint(std::string_view text) {
    // FNV-1a: enough to tell one record from another, not a defence against anyone.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char out[40];
    std::snprintf(out, sizeof out, "%zu-%016llx", text.size(),
                  static_cast<unsigned long long>(hash));
    return out;
}

void CloudStore::LoadMemory() {
    written_.clear();
    if (!memoryFile_) return;
    const storage::ReadResult file = storage::ReadFileLimited(*memoryFile_, 64 * 1024);
    if (file.status != storage::ReadStatus::Ok) return;  // none yet: a first start
    std::istringstream lines(std::string(file.bytes.begin(), file.bytes.end()));
    std::string name;
    std::string fingerprint;
    while (lines >> name >> fingerprint) {
        if (const std::optional<std::string> key = KeyOf(name)) written_[*key] = fingerprint;
    }
}

void CloudStore::SaveMemory() const {
    if (!memoryFile_) return;
    std::string text;
    for (const auto& [key, fingerprint] : written_)
        text += FileNameOf(key) + " " + fingerprint + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::string error;
    // A lost memory only costs a needless conflict copy at the next start.
    if (!storage::WriteFileAtomically(*memoryFile_, std::span(bytes, text.size()), &error))
        engine::LogError("Could not remember the cloud values written: " + error);
}

std::optional<CloudStore::Stamp> CloudStore::StampOf(const std::string& key) const {
    return StampOfFile(Folder() / FileNameOf(key));
}

std::optional<CloudStore::Stamp> CloudStore::StampOfFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return Stamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 static_cast<std::uintmax_t>(info.st_size),
                 static_cast<std::uintmax_t>(info.st_ino)};
}

void CloudStore::Watch(std::string_view key) {
    if (key.empty()) return;
    const std::string name(key);
    if (std::find(watched_.begin(), watched_.end(), name) != watched_.end()) return;
    watched_.push_back(name);
    watchedFiles_.push_back(Folder() / FileNameOf(name));
    // Its present state is where changes are counted from, not a change.
    if (scanned_) Remember(name);
}

void CloudStore::Remember(const std::string& key) {
    if (const std::optional<Stamp> stamp = StampOf(key)) {
        known_[key] = *stamp;
    } else {
        known_.erase(key);
    }
}

void CloudStore::NoticeChanges() {
    // One look per watched key (a sync folder may hold thousands of other files), compared
    // with what was known in place: with nothing changed, nothing is allocated.
    const bool first = !scanned_;
    if (first) known_.clear();
    scanned_ = true;
    SavedDataChange change;
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const std::string& key = watched_[i];
        const std::optional<Stamp> stamp = StampOfFile(watchedFiles_[i]);
        const auto it = known_.find(key);
        if (stamp) {
            if (it == known_.end()) {
                known_.emplace(key, *stamp);
                if (!first) change.changedKeys.push_back(key);
            } else if (!(it->second == *stamp)) {
                it->second = *stamp;
                if (!first) change.changedKeys.push_back(key);
            }
        } else if (it != known_.end()) {
            known_.erase(it);
            if (!first) gone.push_back(key);
        }
    }
    // The first look is the starting state, not a change. Changed keys come in key order,
    // then those whose files went.
    if (change.changedKeys.empty() && gone.empty()) return;
    std::sort(change.changedKeys.begin(), change.changedKeys.end());
    std::sort(gone.begin(), gone.end());
    change.changedKeys.insert(change.changedKeys.end(), gone.begin(), gone.end());
    Notify(dataHandlers_, change);
}

void CloudStore::Synchronize() {
    if (!available_) return;
    syncPending_ = true;
}

void CloudStore::Poll(double realTime) {
    // Called every frame: nothing to do (and nothing allocated) until a synchronisation was
    // asked for or the next look at the folder is due.
    if (!available_) return;
    const bool due = scanned_ && realTime >= nextPoll_;
    if (!syncPending_ && !due) return;
    nextPoll_ = realTime + kPollInterval;

    // The folder is worked out again only when something it depends on moved.
    const bool moved = FolderMayHaveChanged();
    if (lastUser_.empty() || moved) {
        const std::filesystem::path folder = Folder();
        const std::string user = std::filesystem::absolute(folder).lexically_normal().string();
        if (!lastUser_.empty() && user != lastUser_) {
            // Another folder is another account: what this process knew no longer applies.
            scanned_ = false;
            known_.clear();
            local_.clear();
            seen_.clear();
            frozen_.clear();
            Notify(userHandlers_, UserChange{user}, std::string());
        }
        lastUser_ = user;
        for (std::size_t i = 0; i < watched_.size(); ++i)
            watchedFiles_[i] = folder / FileNameOf(watched_[i]);
    }

    if (!syncPending_) {
        NoticeChanges();
        return;
    }
    syncPending_ = false;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    const bool usable = !ec && std::filesystem::is_directory(Folder(), ec);
    if (!usable) engine::LogError("Cloud folder " + Folder().string() + " is not usable");
    NoticeChanges();
    Notify(syncHandlers_, SynchronizeResult{usable});
}

std::optional<std::string> CloudStore::GetString(std::string_view key) {
    if (!available_ || key.empty()) return std::nullopt;
    const std::string name(key);
    Watch(name);
    const std::optional<Stamp> before = StampOf(name);
    storage::ReadResult file = storage::ReadFileLimited(Folder() / FileNameOf(key), kMaxValueBytes);
    if (file.status != storage::ReadStatus::Ok) {
        if (file.status != storage::ReadStatus::NotFound) engine::LogError(file.error);
        return std::nullopt;
    }
    std::string text(file.bytes.begin(), file.bytes.end());
    // A value other than the one this device last wrote is someone else's until replaced:
    // not taken as read, so replacing it keeps it.
    const auto written = written_.find(name);
    if (written != written_.end() && !Remembered(written->second, Fingerprint(text))) return text;
    local_[name] = text;
    if (before) seen_[name] = *before;
    return text;
}

std::filesystem::path CloudStore::KeepAside(std::string_view key, const std::string& suffix,
                                            std::string* error) {
    if (!available_ || key.empty()) return {};
    const std::string name(key);
    std::string lockError;
    // Under the lock, so that no other game's copy moved aside at the same moment takes the
    // same name.
    const std::unique_ptr<storage::WriteLock::Hold> hold = LockFolder(lockError);
    const std::filesystem::path kept =
        hold ? storage::MoveAside(Folder() / FileNameOf(key), suffix, error)
             : std::filesystem::path();
    if (!hold && error != nullptr) *error = lockError;
    if (kept.empty()) {
        if (std::find(frozen_.begin(), frozen_.end(), name) == frozen_.end())
            frozen_.push_back(name);
        return kept;
    }
    local_.erase(name);
    seen_.erase(name);
    if (scanned_) Remember(name);
    return kept;
}

namespace {

std::string UtcStamp(std::int64_t nanoseconds) {
    const std::time_t seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm utc{};
    char text[32] = "unknown-time";
    if (::gmtime_r(&seconds, &utc) != nullptr)
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return text;
}

}  // namespace

namespace {

// Links `source` under the first free name "<file>.conflict-<time>[.N]": atomic, nothing to
// copy, and never over a name taken. False when no link could be made; `copy` is then the name
// to use instead if `nameFree`.
bool LinkAsConflict(const std::filesystem::path& file, const std::filesystem::path& source,
                    std::int64_t modified, std::filesystem::path& copy, bool& nameFree) {
    const std::string base = file.string() + ".conflict-" + UtcStamp(modified);
    copy = base;
    nameFree = false;
    for (int n = 2; n <= CloudStore::kMaxConflictCopies; ++n) {
        if (::link(source.c_str(), copy.c_str()) == 0) return true;
        if (errno != EEXIST) {
            nameFree = true;
            return false;
        }
        copy = base + "." + std::to_string(n);
    }
    return false;
}

}  // namespace

bool CloudStore::KeepIfTheirs(const std::string& key, std::optional<Stamp>& looked) {
    const std::optional<Stamp> now = StampOf(key);
    looked = now;
    if (!now) return true;  // nothing there to lose
    const auto seen = seen_.find(key);
    if (seen != seen_.end() && seen->second == *now) return true;  // as we left it
    const std::filesystem::path file = Folder() / FileNameOf(key);
    const storage::ReadResult current = storage::ReadFileLimited(file, kMaxValueBytes);
    const auto local = local_.find(key);
    if (current.status == storage::ReadStatus::Ok && local != local_.end() &&
        std::equal(current.bytes.begin(), current.bytes.end(), local->second.begin(),
                   local->second.end())) {
        return true;  // touched, not changed
    }
    // Someone else's value (or one we cannot read to tell): kept under its own time.
    // Of the file itself: a link to a symbolic link would show the value written through it.
    std::filesystem::path copy;
    bool nameFree = false;
    bool kept = LinkAsConflict(file, storage::FollowLinks(file), now->modified, copy, nameFree);
    std::string error;
    if (!kept && nameFree && current.status == storage::ReadStatus::Ok)
        kept = storage::WriteFileAtomically(copy, current.bytes, &error);
    if (!kept) {
        engine::LogError("The cloud value " + key +
                         " was changed elsewhere and could not be kept aside; it is not replaced");
        return false;
    }
    engine::LogWarning("The cloud value " + key + " was changed elsewhere; kept it as " +
                       copy.string());
    return true;
}

void CloudStore::KeepIfArrived(const std::string& key, const std::filesystem::path& replaced,
                               const std::optional<Stamp>& looked) {
    const std::optional<Stamp> old = StampOfFile(replaced);
    // The file looked at before the write: decided on then.
    if (!old || (looked && *looked == *old)) {
        ::unlink(replaced.c_str());
        return;
    }
    // One put in place since, by something that does not take the lock (a sync tool).
    const std::filesystem::path file = Folder() / FileNameOf(key);
    std::filesystem::path copy;
    bool nameFree = false;
    bool kept = LinkAsConflict(file, replaced, old->modified, copy, nameFree);
    if (kept) {
        ::unlink(replaced.c_str());
    } else if (nameFree) {
        kept = ::rename(replaced.c_str(), copy.c_str()) == 0;
    }
    if (!kept) {
        // Still there under its temporary name until the next start clears it.
        engine::LogError("The cloud value " + key +
                         " that arrived during a save could not be kept aside; it is at " +
                         replaced.string());
        return;
    }
    engine::LogWarning("The cloud value " + key + " arrived during a save; kept it as " +
                       copy.string());
}

bool CloudStore::SetString(std::string_view key, std::string_view text) {
    if (!available_ || key.empty()) return false;
    const std::string name(key);
    Watch(name);
    if (std::find(frozen_.begin(), frozen_.end(), name) != frozen_.end()) return false;
    // Held from the look at the value to the rename of ours over it.
    const bool wasStuck = lockStuck_;
    std::string lockError;
    const std::unique_ptr<storage::WriteLock::Hold> hold = LockFolder(lockError);
    if (!hold) {
        // One line for a run of refusals; each save tries again.
        if (!wasStuck)
            engine::LogError("Could not store the cloud value " + name + " now: " + lockError +
                             "; the next save tries again");
        return false;
    }
    std::optional<Stamp> looked;
    if (!KeepIfTheirs(name, looked)) return false;
    // Remembered before the write, with the value it replaces, so that a kill at any moment
    // leaves a memory that knows whichever of the two the folder holds.
    const std::string fingerprint = Fingerprint(text);
    if (memoryFile_) {
        const auto last = written_.find(name);
        std::string previous;
        if (last != written_.end()) previous = last->second.substr(last->second.rfind(',') + 1);
        written_[name] = previous.empty() ? fingerprint : previous + "," + fingerprint;
        SaveMemory();
        written_[name] = fingerprint;  // the next save writes just this one
    }
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // Swapped in rather than renamed over, so that a value put there after the look is not lost.
    std::filesystem::path replaced;
    if (!storage::ReplaceFileAtomically(Folder() / FileNameOf(key), std::span(bytes, text.size()),
                                        replaced, &error)) {
        engine::LogError("Could not store the cloud value " + name + ": " + error);
        return false;
    }
    if (!replaced.empty()) KeepIfArrived(name, replaced, looked);
    local_[name] = std::string(text);
    if (const std::optional<Stamp> stamp = StampOf(name)) seen_[name] = *stamp;
    // Our own write is not a change from outside.
    if (scanned_) Remember(name);
    return true;
}

std::pair<std::string, std::string> CloudStore::ReadCloudAndLocal(std::string_view key,
                                                                  std::string_view defaultText) {
    std::string local(defaultText);
    if (const auto it = local_.find(std::string(key)); it != local_.end()) local = it->second;
    std::string cloud(defaultText);
    if (available_ && !key.empty()) {
        storage::ReadResult file =
            storage::ReadFileLimited(Folder() / FileNameOf(key), kMaxValueBytes);
        if (file.status == storage::ReadStatus::Ok)
            cloud.assign(file.bytes.begin(), file.bytes.end());
    }
    return {cloud, local};
}

std::unique_ptr<storage::WriteLock::Hold> CloudStore::LockFolder(std::string& error) {
    // A holder that kept the lock for a whole wait is likely stuck: until it lets go, writes
    // wait a tenth as long, so that it does not stall every save by as much.
    const std::chrono::milliseconds wait = lockStuck_ ? lockWait_ / 10 : lockWait_;
    std::unique_ptr<storage::WriteLock::Hold> hold;
    if (lock_) {
        hold = lock_->Take(Folder(), wait, error);
    } else {
        error = "the cloud folder has no write lock";
    }
    if (hold && lockStuck_)
        engine::Log("The cloud folder " + Folder().string() + " can be written again");
    lockStuck_ = hold == nullptr;
    return hold;
}

int CloudStore::RemoveLeftoverTemporaries(std::span<const std::string> keys) {
    std::error_code ec;
    if (!available_ || !std::filesystem::is_directory(Folder(), ec)) return 0;
    std::string error;
    // Only while no write is at work: each runs under the lock from its temporary file on.
    // No wait: what is left now is as well cleared at a later start.
    const std::unique_ptr<storage::WriteLock::Hold> hold =
        lock_ ? lock_->Take(Folder(), std::chrono::milliseconds(0), error) : nullptr;
    if (!hold) {
        engine::Log("Left the cloud folder's temporary files for a later start: " + error);
        return 0;
    }
    std::vector<std::string> names;
    for (const std::string& key : keys) names.push_back(FileNameOf(key));
    return storage::RemoveLeftoverTemporaries(Folder(), names);
}

CloudStore::Subscription CloudStore::OnSynchronizeComplete(SynchronizeHandler handler) {
    syncHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

CloudStore::Subscription CloudStore::OnSavedDataChange(SavedDataHandler handler) {
    dataHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

CloudStore::Subscription CloudStore::OnUserChange(UserHandler handler) {
    userHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

void CloudStore::Unsubscribe(Subscription id) {
    const auto drop = [id](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [id](const auto& entry) { return entry.first == id; }),
                   list.end());
    };
    drop(syncHandlers_);
    drop(dataHandlers_);
    drop(userHandlers_);
}

}  // namespace platform

#include "host/platform/CloudStore.h"

#include <sys/stat.h>

#include <algorithm>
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

CloudStore& CloudStore::Shared() {
    static CloudStore store;
    return store;
}

void CloudStore::SetFolder(std::optional<std::filesystem::path> folder) {
    folder_ = std::move(folder);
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

std::map<std::string, CloudStore::Stamp> CloudStore::Scan() const {
    std::map<std::string, Stamp> stamps;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::optional<std::string> key = KeyOf(entry.path().filename().string());
        if (!key) continue;
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        stamps[*key] = Stamp{
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<std::uintmax_t>(info.st_size), static_cast<std::uintmax_t>(info.st_ino)};
    }
    return stamps;
}

void CloudStore::Remember(const std::string& key) {
    const auto stamps = Scan();
    const auto it = stamps.find(key);
    if (it == stamps.end()) {
        known_.erase(key);
    } else {
        known_[key] = it->second;
    }
}

void CloudStore::NoticeChanges() {
    std::map<std::string, Stamp> now = Scan();
    if (!scanned_) {
        // The first look is the starting state, not a change.
        known_ = std::move(now);
        scanned_ = true;
        return;
    }
    SavedDataChange change;
    for (const auto& [key, stamp] : now) {
        const auto it = known_.find(key);
        if (it == known_.end() || !(it->second == stamp)) change.changedKeys.push_back(key);
    }
    for (const auto& [key, stamp] : known_) {
        if (now.count(key) == 0) change.changedKeys.push_back(key);
    }
    known_ = std::move(now);
    if (!change.changedKeys.empty()) Notify(dataHandlers_, change);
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

    const std::string user = std::filesystem::absolute(Folder()).lexically_normal().string();
    if (!lastUser_.empty() && user != lastUser_) {
        // Another folder is another account: what this process knew no longer applies.
        scanned_ = false;
        known_.clear();
        local_.clear();
        Notify(userHandlers_, UserChange{user}, std::string());
    }
    lastUser_ = user;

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
    storage::ReadResult file = storage::ReadFileLimited(Folder() / FileNameOf(key), kMaxValueBytes);
    if (file.status != storage::ReadStatus::Ok) {
        if (file.status != storage::ReadStatus::NotFound) engine::LogError(file.error);
        return std::nullopt;
    }
    std::string text(file.bytes.begin(), file.bytes.end());
    local_[name] = text;
    return text;
}

bool CloudStore::SetString(std::string_view key, std::string_view text) {
    if (!available_ || key.empty()) return false;
    const std::string name(key);
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!storage::WriteFileAtomically(Folder() / FileNameOf(key), std::span(bytes, text.size()),
                                      &error)) {
        engine::LogError("Could not store the cloud value " + name + ": " + error);
        return false;
    }
    local_[name] = std::string(text);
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

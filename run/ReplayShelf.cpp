/*
 * Stores replays as files in one folder: numbered runs and a separate best copy. Nothing is cached
 * in memory, so Keep, List and Find scan the folder afresh and work from what is on disk. Keep
 * encodes a run once, writes it under the next number, trims the oldest files and only then weighs
 * its score against the best.
 */
#include "run/ReplayShelf.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"

namespace run {
namespace {

// "run-000042" -> 42; 0 for any other name.
uint64_t RunNumber(const std::string& stem) {
    if (stem.size() != 10 || stem.rfind("run-", 0) != 0) return 0;
    uint64_t n = 0;
    for (size_t i = 4; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9') return 0;
        n = n * 10 + static_cast<uint64_t>(stem[i] - '0');
    }
    return n;
}

// The last runs, oldest first.
std::vector<std::pair<uint64_t, std::filesystem::path>> LastRuns() {
    std::vector<std::pair<uint64_t, std::filesystem::path>> runs;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (auto it = std::filesystem::directory_iterator(ReplayShelf::Folder(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() != ReplayShelf::kExtension || !it->is_regular_file(ec)) continue;
        // "best" parses to 0 and stays out of the list, so the trimming in Keep cannot delete it.
        if (const uint64_t n = RunNumber(p.stem().string())) runs.emplace_back(n, p);
    }
    // Directory order is unspecified. Pairs compare by number first, so back() is the newest run,
    // which Keep relies on.
    std::sort(runs.begin(), runs.end());
    return runs;
}

}  // namespace

std::filesystem::path ReplayShelf::Folder() {
    return storage::DataFolder() / "replays";
}

int ReplayShelf::RemoveLeftoverTemporaries() {
    // The kept runs' names change from run to run: each temporary names the replay it was for.
    constexpr std::string_view kTag = ".tmp.";
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::string fileName = entry.path().filename().string();
        // ".run-000042.replay.tmp.7" has its tag at 18, so the 17 characters after the leading dot
        // give "run-000042.replay".
        const std::size_t tag = fileName.rfind(kTag);
        if (fileName.empty() || fileName[0] != '.' || tag == std::string::npos || tag < 1) continue;
        const std::string name = fileName.substr(1, tag - 1);
        if (name.size() > std::string_view(kExtension).size() && name.ends_with(kExtension) &&
            storage::IsTemporaryOf(fileName, name))
            names.push_back(name);
    }
    return names.empty() ? 0 : storage::RemoveLeftoverTemporaries(Folder(), names);
}

ReplayRead ReplayShelf::Read(const std::filesystem::path& path) {
    ReplayRead read;
    storage::ReadResult file = storage::ReadFileLimited(path, ReplayFile::kMaxFileBytes);
    if (file.status != storage::ReadStatus::Ok) {
        read.error =
            file.status == storage::ReadStatus::TooLarge
                ? "this file is too large to be a replay"
                : "cannot read " + path.string() + (file.error.empty() ? "" : ": " + file.error);
        return read;
    }
    return ReplayFile::Decode(file.bytes, Identity().version, Identity().contentStamp);
}

bool ReplayShelf::Keep(const Replay& replay, std::string* error) {
    const std::vector<uint8_t> bytes = ReplayFile::Encode(replay);
    auto runs = LastRuns();
    const uint64_t next = runs.empty() ? 1 : runs.back().first + 1;
    char stem[16];
    std::snprintf(stem, sizeof stem, "run-%06llu", static_cast<unsigned long long>(next % 1000000));
    // Written before anything is removed: if this fails, the older runs are all still there.
    if (!storage::WriteFileAtomically(Folder() / (std::string(stem) + kExtension), bytes, error))
        return false;
    runs = LastRuns();
    std::error_code ec;
    // The rescan counts the new file. With 21 runs, 0 + 20 < 21 removes the first and 1 + 20 < 21
    // stops. Adding on the left avoids the unsigned wrap that size() - kLastRuns would give with
    // fewer than 20.
    for (size_t i = 0; i + kLastRuns < runs.size(); ++i)
        std::filesystem::remove(runs[i].second, ec);
    const std::filesystem::path best = Folder() / (std::string(kBest) + kExtension);
    const ReplayRead kept = Read(best);
    // A tie leaves the earlier best in place.
    if (kept.status == ReplayStatus::Ok && kept.replay.score >= replay.score) return true;
    return storage::WriteFileAtomically(best, bytes, error);
}

std::vector<ReplayShelf::Entry> ReplayShelf::List() {
    std::vector<Entry> list;
    std::error_code ec;
    const std::filesystem::path best = Folder() / (std::string(kBest) + kExtension);
    if (std::filesystem::is_regular_file(best, ec)) list.push_back({kBest, best});
    auto runs = LastRuns();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        list.push_back({it->second.stem().string(), it->second});
    return list;
}

std::optional<std::filesystem::path> ReplayShelf::Find(const std::string& name) {
    // The name is matched against the listing and not joined to a path, so "../x" finds nothing.
    for (const Entry& e : List())
        if (e.name == name) return e.path;
    return std::nullopt;
}

}  // namespace run

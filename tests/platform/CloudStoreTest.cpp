#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"

using platform::CloudStore;

namespace {

// Starts each test with a subscribed store whose folder path is set but not yet created. A test
// that writes from outside before the store has made the folder must create it first.
class CloudStoreTest : public testing::Test {
  protected:
    CloudStoreTest() {
        store_.SetFolder(temp_ / "cloud");
        // The handlers capture this and append to the vectors below, so a test reads both how
        // often an event came and what it carried. Nothing arrives until the test calls Poll.
        store_.OnSynchronizeComplete(
            [this](const CloudStore::SynchronizeResult& r) { syncs_.push_back(r.success); });
        store_.OnSavedDataChange(
            [this](const CloudStore::SavedDataChange& c) { changes_.push_back(c.changedKeys); });
        store_.OnUserChange([this](const CloudStore::UserChange& u, const std::string&) {
            users_.push_back(u.user);
        });
    }

    // Writes past the store, as a sync client would, replacing the whole file. The stream does not
    // create directories and its failure is not reported here, so the cloud folder has to exist
    // already.
    void WriteFromOutside(const std::string& file, const std::string& text) {
        std::ofstream(temp_ / "cloud" / file, std::ios::binary) << text;
    }

    // Declared before store_, so the store is destroyed first, while the folder object it was
    // pointed into is still alive.
    testing_support::TempFolder temp_;
    CloudStore store_;
    std::vector<bool> syncs_;
    std::vector<std::vector<std::string>> changes_;
    std::vector<std::string> users_;
};

}  // namespace

TEST_F(CloudStoreTest, SynchronizingCompletesOnTheNextPoll) {
    store_.Synchronize();
    // Synchronize only asks for the work. The result has to wait for Poll, so a caller never gets
    // its callback from inside its own call.
    EXPECT_TRUE(syncs_.empty());
    store_.Poll(0.0);
    EXPECT_EQ(syncs_, std::vector<bool>{true});
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "cloud"));
    // One request gives one completion; a further Poll must not report it again.
    store_.Poll(0.1);
    EXPECT_EQ(syncs_.size(), 1u);
}

TEST_F(CloudStoreTest, AFolderThatCannotBeUsedCompletesUnsuccessfully) {
    // A regular file stands where the folder should be, so the directory can be neither created
    // nor used.
    std::ofstream(temp_ / "file") << "x";
    store_.SetFolder(temp_ / "file");
    engine::LogCapture log;
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_EQ(syncs_, std::vector<bool>{false});
    // The failed folder also makes later writes return false and log the key, rather than lose the
    // value silently.
    EXPECT_FALSE(store_.SetString("k", "v"));
    EXPECT_TRUE(log.Contains("Could not store the cloud value k")) << log.text();
}

TEST_F(CloudStoreTest, AnUnavailableStoreDoesNothing) {
    // Unavailable differs from failing: here no completion is reported at all, not even an
    // unsuccessful one, and the folder is never created.
    store_.SetAvailable(false);
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_TRUE(syncs_.empty());
    EXPECT_FALSE(store_.SetString("k", "v"));
    EXPECT_FALSE(store_.GetString("k"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "cloud"));
}

TEST_F(CloudStoreTest, KeysAreFilesThatStayInTheFolder) {
    for (const std::string key :
         {"playerData", "../escape", "a/b", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "."}) {
        ASSERT_TRUE(store_.SetString(key, "value of " + key)) << key;
        EXPECT_EQ(store_.GetString(key), "value of " + key) << key;
    }
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / "playerData"));
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / "%2E%2E%2Fescape"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "escape"));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp_ / "cloud")) {
        // The lock is the store's one file of its own.
        if (e.path().filename() != CloudStore::kLockFileName) ++files;
    }
    EXPECT_EQ(files, 5u);
    EXPECT_EQ(CloudStore::KeyOf("%41"), std::nullopt);
    EXPECT_EQ(CloudStore::KeyOf(".playerData.tmp.abc123"), std::nullopt);
}

TEST_F(CloudStoreTest, ChangesFromOutsideAreNoticedOncePerInterval) {
    // Writing a key makes it one of the store's own, just as Watch does for a key that has not
    // been written or read.
    store_.SetString("playerData", "ours");
    store_.Watch("settings");
    store_.Synchronize();
    // The synchronization at 10.0 sets the state that later looks compare with. The next looks
    // then fall at 11.5 and, as 12.0 is only half a second later, at 12.6.
    store_.Poll(10.0);
    store_.SetString("playerData", "ours again");  // our own write is no news
    store_.Poll(11.5);
    EXPECT_TRUE(changes_.empty());

    // The new text also differs in length from "ours again", so the change does not show in the
    // file's time alone.
    WriteFromOutside("playerData", "theirs, and longer");
    WriteFromOutside("settings", "new");
    WriteFromOutside("other", "not one of ours");
    store_.Poll(12.0);  // too soon after the last look
    EXPECT_TRUE(changes_.empty());
    store_.Poll(12.6);
    ASSERT_EQ(changes_.size(), 1u);
    // Both changes arrive in one event, and "other" is missing from it because the store was never
    // told of that key.
    EXPECT_EQ(changes_[0], (std::vector<std::string>{"playerData", "settings"}));

    // A removed file counts as a change of its key as well.
    std::filesystem::remove(temp_ / "cloud" / "settings");
    // Only 0.1 s have passed since the last look, so without this request the Poll at 12.7 would
    // be too early to notice anything.
    store_.Synchronize();
    store_.Poll(12.7);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[1], std::vector<std::string>{"settings"});
}

// A sync folder holds whatever else its owner keeps there: only the store's own keys are
// looked at, so other files neither cost a look nor count as changes.
TEST_F(CloudStoreTest, OnlyWatchedKeysAreLookedAt) {
    std::filesystem::create_directories(temp_ / "cloud");
    store_.Watch("playerData");
    store_.Synchronize();
    store_.Poll(0.0);
    for (int i = 0; i < 50; ++i) WriteFromOutside("file" + std::to_string(i), "x");
    // A subfolder among the files must not be taken for a changed key either.
    std::filesystem::create_directories(temp_ / "cloud" / "sub");
    // Late enough for a real look, so the empty result comes from ignoring the files and not from
    // the interval.
    store_.Poll(1.5);
    EXPECT_TRUE(changes_.empty());
    WriteFromOutside("playerData", "theirs");
    store_.Poll(3.0);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0], std::vector<std::string>{"playerData"});
}

namespace {

// Lists the conflict copies of playerData in a folder. They are sorted because directory iteration
// has no set order.
std::vector<std::string> ConflictCopies(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("playerData.conflict-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The next save still replaces the value, but what someone else wrote is kept beside it.
TEST_F(CloudStoreTest, ReplacingAValueSomeoneElseWroteKeepsItAsAConflictCopy) {
    store_.Synchronize();
    store_.Poll(0.0);
    // This write makes "ours" the value the store knows. What it finds in the file next time is
    // compared with that.
    ASSERT_TRUE(store_.SetString("playerData", "ours"));
    // No Poll follows, so the store has not been told of the change: the save itself has to
    // discover it.
    WriteFromOutside("playerData", "another device's newer record");
    engine::LogCapture log;
    ASSERT_TRUE(store_.SetString("playerData", "ours, older"));
    EXPECT_EQ(store_.GetString("playerData"), "ours, older");
    const std::vector<std::string> copies = ConflictCopies(temp_ / "cloud");
    ASSERT_EQ(copies.size(), 1u);
    // The time in the name differs from run to run, so only the length is compared: 20 characters
    // of prefix and 16 of time stamp, 36 in all.
    EXPECT_EQ(copies[0].size(), std::string("playerData.conflict-20261224-060217Z").size());
    std::ifstream in(temp_ / "cloud" / copies[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another device's newer record");
    EXPECT_TRUE(log.Contains("changed elsewhere")) << log.text();

    // Our own values replace each other with no copy.
    ASSERT_TRUE(store_.SetString("playerData", "ours, next"));
    EXPECT_EQ(ConflictCopies(temp_ / "cloud").size(), 1u);
    // A copy's name does not map back to a key, so copies are not mistaken for values of their
    // own.
    EXPECT_FALSE(CloudStore::KeyOf(copies[0]));
}

TEST_F(CloudStoreTest, AValueReadFirstIsOursToReplace) {
    std::filesystem::create_directories(temp_ / "cloud");
    WriteFromOutside("playerData", "from the last session");
    store_.Synchronize();
    store_.Poll(0.0);
    // This read is what matters: the value found here becomes known to the store, so replacing it
    // loses nothing unseen. Without it the save would make a copy, as it does for the linked value
    // further down.
    EXPECT_EQ(store_.GetString("playerData"), "from the last session");
    ASSERT_TRUE(store_.SetString("playerData", "this session"));
    EXPECT_TRUE(ConflictCopies(temp_ / "cloud").empty());
}

TEST_F(CloudStoreTest, AValueKeptAsideIsNotWrittenOverAndCannotBeFoundAsAKey) {
    std::filesystem::create_directories(temp_ / "cloud");
    WriteFromOutside("playerData", "damaged");
    // The file is moved to the suffixed name, which leaves the key without a value. The next save
    // then starts a new file and the damaged one stays as it was.
    const auto kept = store_.KeepAside("playerData", ".unreadable");
    EXPECT_EQ(kept, temp_ / "cloud" / "playerData.unreadable");
    EXPECT_FALSE(store_.GetString("playerData"));
    ASSERT_TRUE(store_.SetString("playerData", "fresh"));
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged");
}

TEST_F(CloudStoreTest, CloudAndLocalValues) {
    // With nothing stored, both halves of the pair fall back to the default.
    EXPECT_EQ(store_.ReadCloudAndLocal("k", "default"),
              std::make_pair(std::string("default"), std::string("default")));
    store_.SetString("k", "mine");
    store_.Synchronize();
    store_.Poll(0.0);
    WriteFromOutside("k", "theirs");
    // The first half is what the file holds now, the second what this store last wrote itself.
    // They part as soon as another device writes, which lets a caller compare the two.
    EXPECT_EQ(store_.ReadCloudAndLocal("k", "default"),
              std::make_pair(std::string("theirs"), std::string("mine")));
}

TEST_F(CloudStoreTest, AnotherFolderIsAnotherUser) {
    store_.Synchronize();
    store_.Poll(0.0);
    // The first folder is the starting point and not a change, so no user event comes for it.
    EXPECT_TRUE(users_.empty());
    store_.SetFolder(temp_ / "elsewhere");
    store_.Poll(0.5);  // noticed at the next look, a second after the last
    EXPECT_TRUE(users_.empty());
    store_.Poll(1.1);
    ASSERT_EQ(users_.size(), 1u);
    EXPECT_NE(users_[0].find("elsewhere"), std::string::npos);
}

// The folder is worked out again only when what it comes from moves: a new data folder is
// still another user, and its files are the ones watched from then on.
TEST_F(CloudStoreTest, ANewDataFolderIsAnotherUserWhoseFilesAreWatched) {
    // The override is shared by the whole process, so the previous one is kept and put back at the
    // end for the tests that follow.
    const auto previous = storage::SetDataFolderOverride(temp_ / "one");
    // With no folder of its own the store uses "cloud" below the data folder, so moving the data
    // folder moves the store.
    store_.SetFolder(std::nullopt);
    store_.Synchronize();
    store_.Poll(0.0);
    // Reading a key that has no value yet still adds it to the watched ones, so its later
    // appearance counts as a change.
    EXPECT_EQ(store_.GetString("k"), std::nullopt);  // now watched
    storage::SetDataFolderOverride(temp_ / "two");
    store_.Poll(1.1);
    ASSERT_EQ(users_.size(), 1u);
    EXPECT_NE(users_[0].find("two"), std::string::npos);
    // A look at the new folder while it still has no "k", so that the file written next is seen as
    // new.
    store_.Poll(2.2);
    std::filesystem::create_directories(temp_ / "two" / "cloud");
    std::ofstream(temp_ / "two" / "cloud" / "k") << "theirs";
    store_.Poll(3.3);
    EXPECT_EQ(changes_, std::vector<std::vector<std::string>>{{"k"}});
    // A file that would count as a change if the store still looked at the first folder.
    std::ofstream(temp_ / "one" / "cloud" / "k") << "the old user's";
    store_.Poll(4.4);
    EXPECT_EQ(changes_.size(), 1u) << "the old folder is no longer looked at";
    storage::SetDataFolderOverride(previous);
}

TEST_F(CloudStoreTest, UnsubscribedHandlersAreNotCalled) {
    int calls = 0;
    const auto id = store_.OnSynchronizeComplete([&](const auto&) { ++calls; });
    store_.Unsubscribe(id);
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_EQ(calls, 0);
    // The fixture's own handler still hears the event: unsubscribing takes away one handler, not
    // the whole list.
    EXPECT_EQ(syncs_.size(), 1u);
}

TEST_F(CloudStoreTest, AConflictCopyOfALinkedValueKeepsWhatItHeld) {
    std::filesystem::create_directories(temp_ / "cloud");
    std::filesystem::create_directories(temp_ / "synced");
    std::ofstream(temp_ / "synced" / "record") << "another device's record";
    // The value is a link to a record kept elsewhere, so the conflict copy has to hold the
    // record's text. A copy of the link would only point at the same file again.
    std::filesystem::create_symlink(temp_ / "synced" / "record", temp_ / "cloud" / "playerData");
    store_.Synchronize();
    store_.Poll(0.0);
    // Nothing was read before this save, so the store does not know the record and must keep it.
    ASSERT_TRUE(store_.SetString("playerData", "ours"));
    const std::vector<std::string> copies = ConflictCopies(temp_ / "cloud");
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(temp_ / "cloud" / copies[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another device's record");
    // The save must leave the link a link, so the entry itself may not be swapped for a plain
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(temp_ / "cloud" / "playerData"));
}

// Another device's newer copy found at the next start (while this device was off) is no more
// this device's to destroy than one that arrives while it runs.
TEST_F(CloudStoreTest, AValueChangedBetweenStartsIsKeptWhenReplaced) {
    // The memory file is what lets a new store tell its predecessor's values from someone else's.
    // It lies outside the cloud folder, so it is not among the synced files.
    const auto memory = temp_ / "data" / "cloud.written";
    {
        CloudStore earlier;
        earlier.SetFolder(temp_ / "cloud");
        earlier.SetMemoryFile(memory);
        earlier.Synchronize();
        earlier.Poll(0.0);
        // The block ends the first store's life here, as the end of a process would. Only the two
        // paths connect it with the next one.
        ASSERT_TRUE(earlier.SetString("playerData", "ours, from the last start"));
    }
    WriteFromOutside("playerData", "another device's, while this one was off");

    store_.SetMemoryFile(memory);
    store_.Synchronize();
    store_.Poll(0.0);
    // Unlike in the test without a memory file, reading does not make this value the store's own:
    // the remembered write differs from it, so the save below still keeps a copy.
    EXPECT_EQ(store_.GetString("playerData"), "another device's, while this one was off");
    ASSERT_TRUE(store_.SetString("playerData", "ours again"));
    const std::vector<std::string> copies = ConflictCopies(temp_ / "cloud");
    ASSERT_EQ(copies.size(), 1u);
    std::ifstream in(temp_ / "cloud" / copies[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "another device's, while this one was off");

    // What this device wrote itself is read back as its own at the next start: no copy.
    CloudStore later;
    later.SetFolder(temp_ / "cloud");
    later.SetMemoryFile(memory);
    later.Synchronize();
    later.Poll(0.0);
    EXPECT_EQ(later.GetString("playerData"), "ours again");
    ASSERT_TRUE(later.SetString("playerData", "ours, once more"));
    // Still the one copy made by the store before; this save added none.
    EXPECT_EQ(ConflictCopies(temp_ / "cloud").size(), 1u);
}

namespace {

// Another game that takes the cloud folder's lock and then hangs, until it is killed.
pid_t HangWithTheLock(const std::filesystem::path& folder) {
    int held[2];
    if (::pipe(held) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that stopped early
        const int fd = ::open((folder / "cloud.lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(held[1], "x", 1);
        for (;;) ::pause();
    }
    char x = 0;
    const bool holds = pid > 0 && ::read(held[0], &x, 1) == 1;
    ::close(held[0]);
    ::close(held[1]);
    return holds ? pid : -1;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A holder that never lets go costs this device its cloud writes only while it lives: each save
// gives up after the wait, with one log line for all of them, and the first save after the
// holder is gone writes (its lock file left behind blocks nothing).
TEST_F(CloudStoreTest, ALockHeldByAHungGameDelaysTheCloudCopyUntilItDies) {
    store_.SetLockWait(std::chrono::milliseconds(50));
    store_.Synchronize();
    store_.Poll(0.0);
    ASSERT_TRUE(store_.SetString("playerData", "before"));
    const pid_t hung = HangWithTheLock(temp_ / "cloud");
    ASSERT_GT(hung, 0);

    engine::LogCapture log;
    EXPECT_FALSE(store_.SetString("playerData", "during, 1"));
    EXPECT_FALSE(store_.SetString("playerData", "during, 2"));
    std::ifstream during(temp_ / "cloud" / "playerData");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(during), {}), "before");
    EXPECT_EQ(Count(log.text(), "Could not store the cloud value playerData now"), 1u)
        << log.text();
    EXPECT_TRUE(log.Contains((temp_ / "cloud").string())) << log.text();

    ::kill(hung, SIGKILL);
    ASSERT_EQ(::waitpid(hung, nullptr, 0), hung);
    ASSERT_TRUE(std::filesystem::exists(temp_ / "cloud" / "cloud.lock"));
    ASSERT_TRUE(store_.SetString("playerData", "after"));
    EXPECT_EQ(store_.GetString("playerData"), "after");
    EXPECT_TRUE(ConflictCopies(temp_ / "cloud").empty());
    EXPECT_TRUE(log.Contains("can be written again")) << log.text();
}

namespace {

// Two devices, each its own process with its own data folder, saving into one cloud folder as
// fast as they can. Each reads the cloud value, then writes one of its own, and keeps a
// journal of both.
constexpr int kRounds = 150;
constexpr std::size_t kValueBytes = 4096;

std::string ValueOf(char device, int round) {
    std::string value(1, device);
    value += "-" + std::to_string(round) + "-";
    value.resize(kValueBytes - 4, static_cast<char>('a' + round % 26));
    return value + "|end";
}

bool WellFormed(const std::string& value) {
    return value.size() == kValueBytes && value.compare(kValueBytes - 4, 4, "|end") == 0;
}

[[noreturn]] void PlayDevice(char device, const std::filesystem::path& cloud,
                             const std::filesystem::path& data, bool remembers, int startSignal) {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    CloudStore store;
    store.SetFolder(cloud);
    if (remembers) store.SetMemoryFile(data / "cloud.written");
    store.Synchronize();
    store.Poll(0.0);
    std::ofstream journal(data / "journal");
    char go = 0;
    if (::read(startSignal, &go, 1) != 1) ::_exit(3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
        const std::optional<std::string> read = store.GetString("playerData");
        journal << "read " << (read ? *read : std::string("-")) << "\n";
        const std::string value = ValueOf(device, round);
        journal << (store.SetString("playerData", value) ? "wrote " : "refused ") << value << "\n";
    }
    journal.close();
    ::_exit(journal ? 0 : 4);
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Journal {
    std::vector<std::string> reads;
    std::vector<std::string> written;
    // What was written -> the value read just before writing it.
    std::map<std::string, std::string> readBefore;
};

Journal ReadJournal(const std::filesystem::path& file) {
    Journal journal;
    std::ifstream in(file);
    std::string kind, value, lastRead;
    while (in >> kind >> value) {
        if (kind == "read") {
            journal.reads.push_back(value);
            lastRead = value;
        } else if (kind == "wrote") {
            journal.written.push_back(value);
            journal.readBefore[value] = lastRead;
        }
    }
    return journal;
}

}  // namespace

// Whatever the timing, a value one device replaces is either one it had read, one of its own,
// or kept as a conflict copy; and a sync tool reading meanwhile only ever sees whole values.
// Remembering what it wrote between starts or not: without, a value of the other device that
// was read counts as seen, and values come and go with no conflict copy holding them.
class CloudStoreTwoDevices : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Memory, CloudStoreTwoDevices, testing::Bool(), [](const auto& info) {
    return info.param ? "Remembered" : "ForThisRunOnly";
});

TEST_P(CloudStoreTwoDevices, NoValueOfTheOtherDeviceIsReplacedUnseen) {
    testing_support::TempFolder temp;
    const auto cloud = temp / "cloud";
    std::filesystem::create_directories(cloud);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> devices;
    for (const char device : {'A', 'B'}) {
        const auto data = temp / std::string(1, device);
        std::filesystem::create_directories(data);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            PlayDevice(device, cloud, data, GetParam(), start[0]);
        }
        devices.push_back(pid);
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "go", 2), 2);
    ::close(start[1]);

    // The sync tool: reads the value as it comes, knowing nothing of the game's lock.
    int torn = 0;
    std::size_t looks = 0;
    std::map<pid_t, int> exits;
    while (exits.size() < devices.size()) {
        for (const pid_t pid : devices) {
            int status = 0;
            if (exits.count(pid) == 0 && ::waitpid(pid, &status, WNOHANG) == pid)
                exits[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        const std::string value = Contents(cloud / "playerData");
        if (!value.empty() && !WellFormed(value)) ++torn;
        ++looks;
    }
    for (const auto& [pid, code] : exits) EXPECT_EQ(code, 0) << "device process " << pid;
    EXPECT_EQ(torn, 0) << "of " << looks << " looks";

    const Journal a = ReadJournal(temp / "A" / "journal");
    const Journal b = ReadJournal(temp / "B" / "journal");
    ASSERT_FALSE(a.written.empty());
    ASSERT_FALSE(b.written.empty());
    std::set<std::string> survived{Contents(cloud / "playerData")};
    for (const auto& e : std::filesystem::directory_iterator(cloud)) {
        if (e.path().filename().string().rfind("playerData.conflict-", 0) == 0)
            survived.insert(Contents(e.path()));
    }
    // A value gone without a copy was fine to replace only when its own device wrote over it
    // (it read it back just before its next write) or the other device had read it.
    int lost = 0, replaced = 0;
    std::string example;
    const auto check = [&](const Journal& own, const Journal& other) {
        for (std::size_t i = 0; i < own.written.size(); ++i) {
            const std::string& value = own.written[i];
            if (i + 1 < own.written.size() && own.readBefore.at(own.written[i + 1]) == value)
                continue;
            ++replaced;
            if (survived.count(value) != 0) continue;
            if (std::find(other.reads.begin(), other.reads.end(), value) != other.reads.end())
                continue;
            ++lost;
            if (example.empty()) example = value.substr(0, value.find('-', 2));
        }
    };
    check(a, b);
    check(b, a);
    EXPECT_EQ(lost, 0) << "of " << replaced << " values replaced by the other device, e.g. "
                       << example;
}

// A sync tool knows nothing of the lock. Here it brings in another device's value each time
// this device has saved, at once, often while the next save is under way: a value it brought
// that the device did not read first is still kept as a conflict copy.
TEST(CloudStoreSyncTool, AValueSyncedInWhileASaveIsUnderWayIsKept) {
    testing_support::TempFolder temp;
    const auto cloud = temp / "cloud";
    std::filesystem::create_directories(cloud);
    engine::LogCapture log;  // a warning for each copy
    CloudStore store;
    store.SetFolder(cloud);
    store.Synchronize();
    store.Poll(0.0);

    std::atomic<bool> done{false};
    std::vector<std::string> synced;
    std::thread tool([&] {
        for (int i = 0; !done; ++i) {
            const std::string value = ValueOf('S', i);
            std::ofstream(cloud / "staged", std::ios::binary) << value;
            std::filesystem::rename(cloud / "staged", cloud / "playerData");
            synced.push_back(value);
            // Only this device replaces it, then the tool brings the next.
            while (!done && Contents(cloud / "playerData")[0] != 'D')
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    std::set<std::string> read;
    for (int round = 0; round < kRounds; ++round) {
        if (const std::optional<std::string> value = store.GetString("playerData"))
            read.insert(*value);
        store.SetString("playerData", ValueOf('D', round));
    }
    done = true;
    tool.join();

    std::set<std::string> survived{Contents(cloud / "playerData")};
    for (const auto& e : std::filesystem::directory_iterator(cloud)) {
        if (e.path().filename().string().rfind("playerData.conflict-", 0) == 0)
            survived.insert(Contents(e.path()));
    }
    int lost = 0;
    for (const std::string& value : synced)
        if (survived.count(value) == 0 && read.count(value) == 0) ++lost;
    EXPECT_EQ(lost, 0) << "of " << synced.size() << " values synced in";
}

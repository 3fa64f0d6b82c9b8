/*
 * Exercises atomic file writing, size-limited reading, moving a file aside and clearing leftover
 * temporaries on a real file system. Each test works in its own scratch folder, then checks both
 * the contents, with Read, and the folder listing, with Entries, because a stray temporary would
 * show only in the listing. Failures are provoked for real: FileSizeLimit makes writes stop
 * part-way, and a plain file stands where a folder is needed. The limit and the after-write
 * callback are state of the whole process, so they are put back before a test goes on to other
 * work.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "host/storage/AfterWrite.h"
#include "host/storage/AtomicFile.h"
#include "tests/storage/TempFolder.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Hidden names are listed too, so a leftover temporary such as ".data.fr.tmp.a1B2c3" cannot go
// unnoticed. Directory iteration has no fixed order, hence the sort before comparing.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes every write past `bytes` fail the way a full disk does, for the life of the object.
class FileSizeLimit {
  public:
    // Lowers only the soft limit. The hard limit stays as it was, which is what lets an
    // unprivileged process raise the soft one again in the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Passing the limit raises SIGXFSZ, whose default action ends the process. Ignored, it
        // lets the write return an error instead, so it has to be in place before the limit drops.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit is lifted while the signal is still ignored, so no
    // write can hit the limit with the old handler back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(AtomicFile, CreatesFoldersAndReplacesTheFileLeavingNothingElse) {
    testing_support::TempFolder temp;
    // Neither "a" nor "b" exists yet, so the first write has to make both.
    const auto path = temp / "a/b/data.fr";
    std::string error;
    ASSERT_TRUE(storage::WriteFileAtomically(path, BytesOf("first"), &error)) << error;
    ASSERT_TRUE(storage::WriteFileAtomically(path, BytesOf("second, longer"), &error)) << error;
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(Entries(path.parent_path()), std::vector<std::string>{"data.fr"});
}

// The file replaced is handed back, not destroyed: whatever it held at that moment is the
// caller's to look at. A first write replaces nothing.
TEST(AtomicFile, AReplacementLeavesTheOldFileToTheCaller) {
    testing_support::TempFolder temp;
    const auto path = temp / "value";
    // Starts non-empty so that the check after the first write proves the call clears it, rather
    // than leaving it untouched.
    std::filesystem::path replaced = "stale";
    std::string error;
    ASSERT_TRUE(storage::ReplaceFileAtomically(path, BytesOf("first"), replaced, &error)) << error;
    EXPECT_TRUE(replaced.empty());
    ASSERT_TRUE(storage::ReplaceFileAtomically(path, BytesOf("second"), replaced, &error)) << error;
    EXPECT_EQ(Read(path), "second");
    ASSERT_FALSE(replaced.empty());
    // The old file stays in the same folder under a name of the temporary pattern for "value",
    // which is what IsTemporaryOf recognises.
    EXPECT_EQ(replaced.parent_path(), temp.path());
    EXPECT_EQ(Read(replaced), "first");
    EXPECT_TRUE(storage::IsTemporaryOf(replaced.filename().string(), "value"));
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
    testing_support::TempFolder temp;
    const auto path = temp / "data.fr";
    ASSERT_TRUE(storage::WriteFileAtomically(path, BytesOf("the old save")));
    std::string error;
    {
        // The payload is 4096 bytes against a limit of 64, so writing fails after it has begun.
        // The braces end the limit before the checks that follow.
        FileSizeLimit full(64);
        EXPECT_FALSE(storage::WriteFileAtomically(path, Bytes(4096, 'x'), &error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Read(path), "the old save");
    // The half-written temporary must be gone as well, not just the old contents kept.
    EXPECT_EQ(Entries(temp.path()), std::vector<std::string>{"data.fr"});
}

TEST(AtomicFile, AFolderThatCannotBeMadeIsReported) {
    testing_support::TempFolder temp;
    std::ofstream(temp / "file") << "x";
    std::string error;
    // "file" is a regular file, so no folder can be made at that path, and the error must name
    // that step rather than the write.
    EXPECT_FALSE(storage::WriteFileAtomically(temp / "file/data.fr", BytesOf("x"), &error));
    EXPECT_NE(error.find("cannot create folder"), std::string::npos) << error;
}

TEST(AtomicFile, ReadsWithinTheLimitOnly) {
    testing_support::TempFolder temp;
    std::ofstream(temp / "ten") << "0123456789";
    EXPECT_EQ(storage::ReadFileLimited(temp / "missing", 100).status,
              storage::ReadStatus::NotFound);
    // The limit is inclusive: ten bytes are too large for a limit of 9 and are read in full with a
    // limit of 10 below.
    EXPECT_EQ(storage::ReadFileLimited(temp / "ten", 9).status, storage::ReadStatus::TooLarge);
    EXPECT_EQ(storage::ReadFileLimited(temp.path(), 100).status, storage::ReadStatus::Failed);
    // Opening a pipe for reading normally waits for a writer, and there is none here. A reader
    // that simply opened it would hang the test instead of reporting Failed.
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(storage::ReadFileLimited(temp / "pipe", 100).status, storage::ReadStatus::Failed);
    const storage::ReadResult ok = storage::ReadFileLimited(temp / "ten", 10);
    ASSERT_EQ(ok.status, storage::ReadStatus::Ok);
    EXPECT_EQ(ok.bytes, BytesOf("0123456789"));
}

TEST(AtomicFile, MovingAsideNeverOverwritesAnEarlierCopy) {
    testing_support::TempFolder temp;
    const auto path = temp / "data.fr";
    // The move takes the file away, so each pass creates it anew. The first copy gets the bare
    // suffix and later ones count from 2, so "two" lands in ".unreadable.2".
    for (const char* content : {"one", "two", "three"}) {
        std::ofstream(path) << content;
        EXPECT_FALSE(storage::MoveAside(path, ".unreadable").empty());
    }
    EXPECT_EQ(Read(temp / "data.fr.unreadable"), "one");
    EXPECT_EQ(Read(temp / "data.fr.unreadable.2"), "two");
    EXPECT_EQ(Read(temp / "data.fr.unreadable.3"), "three");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(AtomicFile, WritesThroughASymbolicLinkAndKeepsTheLink) {
    testing_support::TempFolder temp;
    std::filesystem::create_directories(temp / "real");
    std::filesystem::create_directories(temp / "data");
    std::ofstream(temp / "real" / "data.fr") << "old";
    // A relative target is resolved from the link's own folder, so data/../real/data.fr is the
    // file meant. Resolving it from the working directory would miss it.
    std::filesystem::create_symlink("../real/data.fr", temp / "data" / "data.fr");

    ASSERT_TRUE(storage::WriteFileAtomically(temp / "data" / "data.fr", BytesOf("new")));
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "data" / "data.fr"));
    EXPECT_EQ(Read(temp / "real" / "data.fr"), "new");
    EXPECT_EQ(Read(temp / "data" / "data.fr"), "new");
    EXPECT_EQ(Entries(temp / "real"), std::vector<std::string>{"data.fr"});
    // No temporary may remain beside the link or beside its target.
    EXPECT_EQ(Entries(temp / "data"), std::vector<std::string>{"data.fr"});
}

TEST(AtomicFile, LeftoverTemporariesOfTheNamedFilesAreRemovedAndNothingElse) {
    testing_support::TempFolder temp;
    // Only the first two names qualify: a leading dot, a listed file name, ".tmp." and six
    // characters. The others are the live file, a suffix of five characters, a file not listed,
    // and a name without the leading dot.
    for (const char* name : {".data.fr.tmp.a1B2c3", ".playerData.tmp.zZ9yY8", "data.fr",
                             ".data.fr.tmp.short", ".other.tmp.a1B2c3", "data.fr.tmp.a1B2c3"}) {
        std::ofstream(temp / name) << "x";
    }
    const std::string names[] = {"data.fr", "playerData"};
    EXPECT_EQ(storage::RemoveLeftoverTemporaries(temp.path(), names), 2);
    EXPECT_EQ(Entries(temp.path()),
              (std::vector<std::string>{".data.fr.tmp.short", ".other.tmp.a1B2c3", "data.fr",
                                        "data.fr.tmp.a1B2c3"}));
}

// A browser page copies a save to its lasting storage only when told: every finished write,
// replacement or write through a link tells it once, with the file that now holds the bytes;
// a write that failed tells nothing, so the kept copy stays the old one.
TEST(AtomicFile, EveryFinishedWriteAndOnlyThatIsAnnouncedAfterwards) {
    testing_support::TempFolder temp;
    std::vector<std::filesystem::path> announced;
    storage::SetAfterWrite([&](const std::filesystem::path& p) { announced.push_back(p); });
    const auto path = temp / "saves" / "data.fr";
    ASSERT_TRUE(storage::WriteFileAtomically(path, BytesOf("first")));
    std::filesystem::path replaced;
    ASSERT_TRUE(storage::ReplaceFileAtomically(path, BytesOf("second"), replaced));
    // The announcement for this write must carry the target, not link.fr, so the list at the end
    // holds the same path three times.
    std::filesystem::create_symlink(path, temp / "link.fr");
    ASSERT_TRUE(storage::WriteFileAtomically(temp / "link.fr", BytesOf("third")));
    {
        FileSizeLimit full(4);
        EXPECT_FALSE(storage::WriteFileAtomically(path, Bytes(4096, 'x')));
    }
    std::ofstream(temp / "file") << "x";
    EXPECT_FALSE(storage::WriteFileAtomically(temp / "file/data.fr", BytesOf("x")));
    // Unhooks the callback, which refers to the local vector. The write after it must succeed
    // without adding an entry.
    storage::SetAfterWrite({});
    ASSERT_TRUE(storage::WriteFileAtomically(path, BytesOf("unheard")));
    // One entry each for "first", "second" and "third". The two failed writes and "unheard" add
    // none.
    EXPECT_EQ(announced, (std::vector<std::filesystem::path>{path, path, path}));
}

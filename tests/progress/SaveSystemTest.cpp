/*
 * Runs SaveSystem on real files in a temporary folder and checks the bytes on disk, the loaded
 * record, the folder's entries and the log. The fixture redirects the data folder, and its session
 * carries what a load found out to the saves after it, so the order of calls inside a test
 * matters. Three outcomes of a load are told apart: no file, a file without a readable record,
 * which is moved aside, and an entry that cannot be read, which stays put and turns saving off
 * until a later load clears that.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "host/engine/Log.h"
#include "host/storage/DataFolder.h"
#include "progress/SaveFileCodec.h"
#include "progress/SaveSystem.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

using progress::PlayerData;
using progress::SaveFileCodec;
using progress::SaveSystem;

namespace {

// A file that cannot be opened gives an empty string and no error, so tests that care whether it
// exists ask for that separately.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller goes on. The parent folder must exist already.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives the exact file content expected for a record. Comparing it with the disk relies on the
// same record encoding to the same bytes each time.
std::string Encoded(const PlayerData& record) {
    const auto bytes = SaveFileCodec::Encode(record);
    return std::string(bytes.begin(), bytes.end());
}

// Stands for the number of log messages, as long as each one ends in a single newline.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Sorted because directory iteration has no set order. Comparing the whole list also exposes
// temporary files left behind by a save.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveSystemTest : public testing::Test {
  protected:
    // Only names the folder and does not create it here. Tests that place a file there themselves
    // create it first, while the others leave that to SaveData.
    void SetUp() override { previous_ = storage::SetDataFolderOverride(temp_.path() / "data"); }
    void TearDown() override { storage::SetDataFolderOverride(previous_); }

    std::filesystem::path Folder() const { return temp_.path() / "data"; }
    std::filesystem::path File() const { return Folder() / "data.fr"; }

    testing_support::TempFolder temp_;
    // The override that was in force before, or empty if there was none. TearDown puts it back so
    // that later tests do not inherit this path.
    std::optional<std::filesystem::path> previous_;
    // One start of the game: what it learnt of the file lasts until its next read.
    progress::SaveSession session_;
};

}  // namespace

// The longer record goes first, so a save that overwrote in place without cutting the file would
// leave a tail that the byte comparison catches.
TEST_F(SaveSystemTest, SavingTwiceLeavesOnlyTheSecondRecord) {
    SaveSystem::SaveData(samples::LongLists(), session_);
    SaveSystem::SaveData(samples::FreshInstall(), session_);
    EXPECT_EQ(Read(File()), Encoded(samples::FreshInstall()));
    EXPECT_EQ(SaveSystem::LoadData({}, session_), samples::FreshInstall());
    EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"data.fr"});
}

TEST_F(SaveSystemTest, NoFileIsReportedAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));
    EXPECT_EQ(log.text(), "Save file not found\n");
    // A fresh install has none: nothing to warn the player about.
    engine::LogLevel level{};
    // Fatal, because level means something only if the line was found.
    ASSERT_TRUE(log.LevelOf("Save file not found", level));
    EXPECT_EQ(level, engine::LogLevel::Info);
}

TEST_F(SaveSystemTest, AFailedWriteKeepsThePreviousSave) {
    SaveSystem::SaveData(samples::Typical(), session_);
    engine::LogCapture log;
    {
        // The limit holds for the whole process, so it is read here and put back before the
        // checks. Only the soft limit is lowered, which is what allows raising it again without
        // special rights.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write returns an error that SaveData can handle.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved;
        full.rlim_cur = 100;  // a disk that fills after 100 bytes
        ::setrlimit(RLIMIT_FSIZE, &full);
        SaveSystem::SaveData(samples::LongLists(), session_);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_EQ(SaveSystem::LoadData({}, session_), samples::Typical());
    // The capture is still running during the load above, so this single line also shows that
    // loading the old save had nothing to report.
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    EXPECT_TRUE(log.Contains("Could not write the save file")) << log.text();
    EXPECT_EQ(Entries(Folder()), std::vector<std::string>{"data.fr"});
}

struct Unreadable {
    const char* name;
    std::string bytes;
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

// The fixture brings the folder and session, the second base brings GetParam().
class SaveSystemUnreadable : public SaveSystemTest,
                             public testing::WithParamInterface<Unreadable> {};

// A file that holds no readable record is kept aside, never overwritten by the next save.
TEST_P(SaveSystemUnreadable, IsKeptAsideAndLoadsNothing) {
    std::filesystem::create_directories(Folder());
    Write(File(), GetParam().bytes);
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    EXPECT_TRUE(log.Contains("kept it as")) << log.text();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(Read(Folder() / "data.fr.unreadable"), GetParam().bytes);

    // With the bad file out of the way, the same session may save again. The last check then makes
    // sure that this leaves the copy set aside as it was.
    SaveSystem::SaveData(samples::FreshInstall(), session_);
    EXPECT_EQ(SaveSystem::LoadData({}, session_), samples::FreshInstall());
    EXPECT_EQ(Read(Folder() / "data.fr.unreadable"), GetParam().bytes);
}

namespace {

// Drops the last 40 bytes and leaves the start intact, so a check of the header alone would not
// notice. The full encoding has to be longer than 40 bytes.
std::string Truncated() {
    const std::string full = Encoded(samples::Typical());
    return full.substr(0, full.size() - 40);
}

std::string PeerOtherClass() {
    return Read(std::string(LEAFHOP_TEST_DATA) + "/peer-otherclass.fr");
}

}  // namespace

// The rows range from no bytes at all to one byte more than kMaxFileBytes. AnotherClass needs its
// file in the test data folder, since Read gives an empty string without it and the row would then
// repeat Empty.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveSystemUnreadable,
    testing::Values(Unreadable{"Empty", ""}, Unreadable{"Text", "{\"stars\":5}"},
                    Unreadable{"Truncated", Truncated()},
                    Unreadable{"AnotherClass", PeerOtherClass()},
                    Unreadable{"TooLarge", std::string(SaveFileCodec::kMaxFileBytes + 1, '\0')}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

// A damaged save that cannot be moved aside is never written over: play goes on without
// local saves, said once.
TEST_F(SaveSystemTest, ADamagedSaveThatCannotBeKeptAsideStopsLocalSaves) {
    std::filesystem::create_directories(Folder());
    Write(File(), "damaged");
    Write(Folder() / "data.fr.unreadable", "earlier");
    // The numbered names begin at 2, so with the plain name above 999 names are taken and the load
    // finds none free.
    for (int n = 2; n <= 999; ++n)
        Write(Folder() / ("data.fr.unreadable." + std::to_string(n)), "earlier");
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));
    SaveSystem::SaveData(samples::Typical(), session_);
    SaveSystem::SaveData(samples::FreshInstall(), session_);
    EXPECT_EQ(Read(File()), "damaged");
    EXPECT_TRUE(session_.localSavesOff);
    // One load and two saves share a single message, so repeated saves must not add to it.
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    EXPECT_TRUE(log.Contains("not saved on this device")) << log.text();
}

// One way to put something at the save's path that is not a regular file.
struct CannotRead {
    const char* name;
    void (*make)(const std::filesystem::path& file);
};

void PrintTo(const CannotRead& c, std::ostream* os) {
    *os << c.name;
}

class SaveSystemCannotRead : public SaveSystemTest,
                             public testing::WithParamInterface<CannotRead> {};

// A save whose bytes could not be read is not damaged: it stays where it is, unread and
// unwritten, and the next start reads it again.
TEST_P(SaveSystemCannotRead, LeavesTheFileAndStopsLocalSaves) {
    std::filesystem::create_directories(Folder());
    GetParam().make(File());
    // Looks at the entry itself without opening it. Taken before the load and compared after the
    // save, it shows whether either of them replaced the entry.
    const auto type = std::filesystem::symlink_status(File()).type();
    engine::LogCapture log;
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so
    // coming back at all is part of the check.
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));
    EXPECT_TRUE(session_.localSavesOff);
    SaveSystem::SaveData(samples::Typical(), session_);
    EXPECT_EQ(std::filesystem::symlink_status(File()).type(), type);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "data.fr.unreadable"));
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    EXPECT_TRUE(log.Contains("cannot be read")) << log.text();
    EXPECT_TRUE(log.Contains("not saved on this device")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveSystemCannotRead,
    testing::Values(CannotRead{"Folder",
                               [](const std::filesystem::path& f) {
                                   // The inner entry keeps the folder from being empty, so a plain
                                   // remove of it would fail and not clear the way for a save.
                                   std::filesystem::create_directories(f / "inside");
                               }},
                    CannotRead{"Pipe",
                               [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0644); }}),
    [](const testing::TestParamInfo<CannotRead>& info) { return std::string(info.param.name); });

// Uses one session object for both starts: it is LoadData that clears localSavesOff, even when it
// finds no file. Removing the obstacle alone is not enough, as the save in between shows.
TEST_F(SaveSystemTest, TheNextStartReadsAgainAndSavesAgain) {
    std::filesystem::create_directories(File() / "inside");
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));
    std::filesystem::remove_all(File());
    SaveSystem::SaveData(samples::Typical(), session_);  // still this session: not written
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(SaveSystem::LoadData({}, session_));  // the next start: no file now
    EXPECT_FALSE(session_.localSavesOff);
    SaveSystem::SaveData(samples::Typical(), session_);
    EXPECT_EQ(SaveSystem::LoadData({}, session_), samples::Typical());
}

TEST_F(SaveSystemTest, ASymlinkedSaveIsWrittenThroughTheLink) {
    std::filesystem::create_directories(temp_.path() / "elsewhere");
    std::filesystem::create_directories(Folder());
    // Saved as a regular file first, then moved and linked back, so the link points at a valid
    // save.
    SaveSystem::SaveData(samples::FreshInstall(), session_);
    std::filesystem::rename(File(), temp_.path() / "elsewhere" / "data.fr");
    std::filesystem::create_symlink(temp_.path() / "elsewhere" / "data.fr", File());
    ASSERT_EQ(SaveSystem::LoadData({}, session_), samples::FreshInstall());
    SaveSystem::SaveData(samples::Typical(), session_);
    // Renaming a new file over the path would replace the link and leave the old record in the
    // other folder. The link surviving and the target holding the new bytes together rule that
    // out.
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(Read(temp_.path() / "elsewhere" / "data.fr"), Encoded(samples::Typical()));
}

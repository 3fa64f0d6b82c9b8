/*
 * Checks which data folder a start of the game gets from StartFolders::Take, and what holds while
 * the returned object lives: the folder is in use, a second start on it is refused, and a scratch
 * folder disappears at the end. The fixture redirects XDG_DATA_HOME, so even a test of the default
 * folder stays away from the real one. Further tests cover leftover temporary files, a short
 * autoplay run and the limit on its frames.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "app/Autoplay.h"
#include "app/StartFolders.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "progress/SaveFileCodec.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

namespace {

// Points the player's own data folder into a scratch folder for the test's life.
class StartFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Copied into a string before setenv runs, since the pointer from getenv may no longer be
        // valid after the variable changes.
        if (xdg != nullptr) savedXdg_ = xdg;
        ::setenv("XDG_DATA_HOME", (temp_ / "home").c_str(), 1);
    }
    // A variable that was unset is unset again rather than left empty, so later tests in the
    // process find the environment as it was.
    void TearDown() override {
        if (savedXdg_)
            ::setenv("XDG_DATA_HOME", savedXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::path PlayersFolder() const { return temp_ / "home" / "leafhop"; }

    static platform::Options Headless() {
        platform::Options o;
        o.headless = true;
        return o;
    }

    testing_support::TempFolder temp_;
    std::optional<std::string> savedXdg_;
};

// Gives no record when the bytes do not decode. A missing file reaches the decoder as an empty
// byte list.
std::optional<progress::PlayerData> SaveIn(const std::filesystem::path& folder) {
    std::ifstream in(folder / "data.fr", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return progress::SaveFileCodec::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
        .record;
}

}  // namespace

// A developer's headless run never writes the player's save unless told where to write.
TEST_F(StartFoldersTest, AHeadlessRunWithoutADataFolderUsesAScratchFolder) {
    // Declared outside the block so that the path can still be checked after the folders object is
    // gone.
    std::filesystem::path used;
    {
        std::string error;
        const auto folders = app::StartFolders::Take(Headless(), error);
        ASSERT_TRUE(folders) << error;
        EXPECT_TRUE(folders->scratch());
        // While the object lives, the global data folder has to be the one it took; after the
        // block it must be the player's again.
        used = storage::DataFolder();
        EXPECT_EQ(used, folders->data());
        EXPECT_NE(used.string().find("leafhop-headless-"), std::string::npos) << used;
        EXPECT_FALSE(std::filesystem::exists(PlayersFolder()));
    }
    // The parent is checked because the data folder lies inside the scratch folder, and the whole
    // of it has to go.
    EXPECT_FALSE(std::filesystem::exists(used.parent_path()));
    EXPECT_EQ(storage::DataFolder(), PlayersFolder());
}

TEST_F(StartFoldersTest, TheWindowedGameUsesThePlayersFolder) {
    platform::Options window;
    std::string error;
    const auto folders = app::StartFolders::Take(window, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_FALSE(folders->scratch());
    EXPECT_EQ(storage::DataFolder(), PlayersFolder());
}

// Two games on one folder would write one save over the other: the second is refused.
TEST_F(StartFoldersTest, ASecondGameOnTheSameFolderIsRefusedNamingIt) {
    platform::Options o = Headless();
    o.dataDir = (temp_ / "data").string();
    std::string error;
    // This must stay in scope, since the first game's hold on the folder is what refuses the
    // second.
    const auto first = app::StartFolders::Take(o, error);
    ASSERT_TRUE(first) << error;
    std::string refused;
    EXPECT_FALSE(app::StartFolders::Take(o, refused));
    EXPECT_NE(refused.find("the data folder " + o.dataDir + " is in use"), std::string::npos)
        << refused;
}

TEST_F(StartFoldersTest, TheTemporaryFilesAKilledStartLeftAreRemoved) {
    platform::Options o = Headless();
    o.dataDir = (temp_ / "data").string();
    o.cloudDir = (temp_ / "cloud").string();
    std::filesystem::create_directories(temp_ / "data");
    std::filesystem::create_directories(temp_ / "cloud");
    std::filesystem::create_directories(temp_ / "data" / "replays");
    const auto replays = temp_ / "data" / "replays";
    // A leftover is a dot, the name of a file the game writes, ".tmp." and a suffix. The .notes
    // files have the same shape but another name, so they must stay, as must the finished save and
    // replay.
    for (const auto& file :
         {temp_ / "data" / ".data.fr.tmp.Ab12Cd", temp_ / "data" / "data.fr",
          temp_ / "cloud" / ".playerData.tmp.xY98zW", temp_ / "cloud" / ".notes.tmp.xY98zW",
          replays / ".run-000007.replay.tmp.Qw34Er", replays / "run-000006.replay",
          replays / ".notes.tmp.Qw34Er"}) {
        std::ofstream(file) << "x";
    }
    std::string error;
    const auto folders = app::StartFolders::Take(o, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / ".data.fr.tmp.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "cloud" / ".playerData.tmp.xY98zW"));
    EXPECT_TRUE(std::filesystem::exists(temp_ / "data" / "data.fr"));
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / ".notes.tmp.xY98zW"));
    // A run's replay killed while it was written.
    EXPECT_FALSE(std::filesystem::exists(replays / ".run-000007.replay.tmp.Qw34Er"));
    EXPECT_TRUE(std::filesystem::exists(replays / "run-000006.replay"));
    EXPECT_TRUE(std::filesystem::exists(replays / ".notes.tmp.Qw34Er"));
}

// The bot plays on lent energy: the save in --data-dir keeps the player's own.
TEST_F(StartFoldersTest, AutoplayDoesNotSaveItsEnergyBoost) {
    platform::Options o = Headless();
    o.autoplay = true;
    // A fixed number of phases and a fixed seed make the run end and repeat in the same way.
    o.phases = 300;
    o.seed = 4;
    o.dataDir = (temp_ / "data").string();
    o.cloudDir = (temp_ / "cloud").string();
    std::string error;
    {
        const auto folders = app::StartFolders::Take(o, error);
        ASSERT_TRUE(folders) << error;
        // Keeps the run's output out of the test log. The capture has to be ended by the matching
        // call below before another can start.
        testing::internal::CaptureStdout();
        EXPECT_EQ(app::RunAutoplay(o, folders->cloud()), 0);
        testing::internal::GetCapturedStdout();
    }
    // Read after the block, when the folders have been released and the run is over.
    const std::optional<progress::PlayerData> saved = SaveIn(temp_ / "data");
    ASSERT_TRUE(saved);
    EXPECT_LE(saved->energy, 20);
    EXPECT_GE(saved->energy, 0);
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / "playerData"));
}

TEST(AutoplayFrameCeiling, GrowsWithThePhasesAndNeverWraps) {
    // That is 1000 * 120 + 3600 = 123,600 frames.
    EXPECT_EQ(app::AutoplayFrameCeiling(1000), 1000u * 120 + 3600);
    EXPECT_EQ(app::AutoplayFrameCeiling(std::numeric_limits<uint64_t>::max()),
              std::numeric_limits<uint64_t>::max());
    // Here the product alone still fits, at 15 below the maximum, but adding 3600 would wrap. The
    // addition therefore needs its own guard, not just the multiplication.
    EXPECT_EQ(app::AutoplayFrameCeiling(std::numeric_limits<uint64_t>::max() / 120),
              std::numeric_limits<uint64_t>::max());
}

/*
 * Starts the game state against real files in a temporary folder: the save file "data.fr" under
 * "data" and the cloud copy "playerData" under "cloud". A test first plants records or raw bytes
 * there, builds a GameStart, runs frames, and then compares the live state, both files and the
 * captured log. Loading, repairing and the first save happen inside the first frame, so a test
 * that needs its own clock or record limits sets them between building the GameStart and calling
 * Frames. The fixture owns the folders, so a second GameStart in the same test acts as a restart
 * on the same device. The data folder override is shared by the whole process, and each helper
 * that changes it puts the earlier value back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <limits>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/storage/DataFolder.h"
#include "progress/CloudSaving.h"
#include "progress/MainManager.h"
#include "progress/PlayerDataJson.h"
#include "progress/SaveFileCodec.h"
#include "progress/SaveSystem.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/LogLines.h"

using progress::MainManager;
using progress::PlayerData;

namespace {

// The one time every start sees unless a test swaps the clock, so saved times can be compared
// exactly instead of within a tolerance.
constexpr std::int32_t kNow = 1718100000;

// One start of the game: a data folder and a cloud folder that outlive it, an engine, and the
// object that keeps the game state.
class GameStart {
  public:
    // Both folders are chosen before the state object is created, so nothing it does can reach a
    // real save. Creating the object does not load anything yet: the state still reports
    // isGameLoaded as false until a frame has run.
    GameStart(const testing_support::TempFolder& folders, bool cloudAvailable = true) {
        previous_ = storage::SetDataFolderOverride(folders / "data");
        store_.SetFolder(folders / "cloud");
        store_.SetAvailable(cloudAvailable);
        platform::SetNetworkReachableOverride(true);
        state_ = &progress::CreateGameStateObject(engine_, &store_);
        state_->clock = [] { return kNow; };
    }
    // Puts back the override found at construction rather than clearing it. A start nested inside
    // another one therefore hands the data folder back to the outer start when its scope ends.
    ~GameStart() {
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previous_);
    }

    // One frame is enough for set-up. Larger counts serve tests that wait for a background scene
    // load or check that nothing further happens.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine_.Frame(1.0 / 60.0);
    }

    MainManager& state() { return *state_; }
    engine::Engine& engine() { return engine_; }
    platform::CloudStore& store() { return store_; }

  private:
    std::optional<std::filesystem::path> previous_;
    // Declared before the engine because members are destroyed in reverse order: the state object
    // made in the engine was given this store's address, so the store has to go last.
    platform::CloudStore store_;
    engine::Engine engine_;
    MainManager* state_ = nullptr;
};

// The folders and the log capture are members, so they outlast any GameStart declared in a test
// body. Line counts taken from log_ therefore cover every start the test has made so far.
class MainManagerTest : public testing::Test {
  protected:
    // Reads the file through the game's own loader, with the override pointed at this fixture's
    // folder for just that time, so it also works when no GameStart is alive. The inner capture
    // spans the load because tests count lines in log_, and a read made by the test itself should
    // not add to them.
    std::optional<PlayerData> SavedFile() {
        const auto previous = storage::SetDataFolderOverride(folders_ / "data");
        engine::LogCapture quiet;
        std::optional<PlayerData> record = progress::SaveSystem::LoadData();
        storage::SetDataFolderOverride(previous);
        return record;
    }
    // Reads the file straight from the disk and not through a store, so it shows what another
    // device would receive. No file gives nullopt.
    std::optional<PlayerData> CloudCopy() {
        std::ifstream in(folders_ / "cloud" / "playerData");
        if (!in) return std::nullopt;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return progress::PlayerDataJson::FromJson(text).record;
    }
    // Writes through the real save code, so the planted file has the format the loader expects.
    // Call it before building the GameStart that should load it.
    void PutFile(const PlayerData& record) {
        const auto previous = storage::SetDataFolderOverride(folders_ / "data");
        progress::SaveSystem::SaveData(record);
        storage::SetDataFolderOverride(previous);
    }
    // Goes round the store on purpose: to a running game the file then looks as if another device
    // had changed it. The folder is created here because a store may not have made it yet.
    void PutCloud(const PlayerData& record) {
        std::filesystem::create_directories(folders_ / "cloud");
        std::ofstream(folders_ / "cloud" / "playerData")
            << progress::PlayerDataJson::ToJson(record);
    }

    testing_support::TempFolder folders_;
    engine::LogCapture log_;
};

}  // namespace

TEST_F(MainManagerTest, AFreshInstallTakesTheFirstLaunchDefaultsAndSavesThem) {
    GameStart game(folders_);
    // Guards the rule the other tests lean on: building the object leaves set-up to the first
    // frame, which is when changed clocks and limits are picked up.
    EXPECT_FALSE(game.state().isGameLoaded);
    game.Frames();
    const MainManager& s = game.state();
    ASSERT_TRUE(s.isGameLoaded);
    EXPECT_TRUE(s.isCloudSavingLoaded);
    EXPECT_TRUE(s.isFirstLaunch);
    EXPECT_TRUE(s.isFirstRun);
    EXPECT_EQ(s.runsCount, 1);
    EXPECT_EQ(s.gameStatus, progress::GameStatus::DEFAULT);
    EXPECT_EQ(s.stars, 0);
    EXPECT_EQ(s.diamonds, 0);
    EXPECT_EQ(s.bestScore, 10);
    EXPECT_EQ(s.energy, 20);
    EXPECT_EQ(s.maxEnergy, 20);
    EXPECT_EQ(*s.availableSkins, progress::StringList{"skin1"});
    EXPECT_EQ(s.currentSkin, "skin1");
    EXPECT_EQ(s.availableMaps->maps, progress::StringList{"map1"});
    EXPECT_EQ(s.currentMap, "map1");
    EXPECT_EQ(s.daysInRow, 1);
    EXPECT_EQ(s.lastTimeDaysInRow, 0);
    // The timer starts 90000 seconds (25 hours) before the current time, 1718010000 here, and not
    // at zero like lastTimeDaysInRow.
    EXPECT_EQ(s.lastTimeFreeDiamonds, kNow - 90000);
    EXPECT_EQ(s.lastTimeInGame, kNow);
    EXPECT_EQ(s.lastSaveTime, kNow);
    EXPECT_TRUE(s.hasEndlessEnergy);
    EXPECT_TRUE(s.isSoundOn);
    EXPECT_FALSE(s.tutorialCompleted);
    EXPECT_TRUE(log_.Contains("Save file not found"));
    // Each save names itself in the log; its whole record is for debugging only.
    engine::LogLevel level{};
    ASSERT_TRUE(log_.LevelOf("SAVING TO CLOUD", level));
    EXPECT_EQ(level, engine::LogLevel::Info);
    ASSERT_TRUE(log_.LevelOf("\"bestScore\":10", level)) << log_.text();
    EXPECT_EQ(level, engine::LogLevel::Debug);

    // Whole records are compared, so a field that either file format drops or alters fails here
    // without needing a line of its own.
    const PlayerData expected(s);
    EXPECT_EQ(SavedFile(), expected);
    EXPECT_EQ(CloudCopy(), expected);
}

// With no save file the cloud record becomes the state, and the save that ends set-up writes it to
// both places. It does not count as a first launch.
TEST_F(MainManagerTest, ACloudOnlyInstallLoadsTheCloudRecordAndWritesItToTheDevice) {
    PutCloud(samples::Typical());
    GameStart game(folders_);
    game.Frames();
    const MainManager& s = game.state();
    ASSERT_TRUE(s.isGameLoaded);
    EXPECT_FALSE(s.isFirstLaunch);
    EXPECT_EQ(s.stars, samples::Typical().stars);
    EXPECT_EQ(*s.availableSkins, *samples::Typical().availableSkins->skins);
    EXPECT_EQ(s.questsProgress->quests, samples::Typical().questsProgress->quests);

    // Of the whole record just the two time stamps may differ from what was planted: set-up stamps
    // them with the current time before saving.
    PlayerData expected = samples::Typical();
    expected.lastTimeInGame = kNow;
    expected.lastSaveTime = kNow;
    EXPECT_EQ(SavedFile(), expected);
    EXPECT_EQ(CloudCopy(), expected);
}

// The device's file is taken whatever the cloud holds; values are not compared or merged. The
// cloud's 999 is already replaced by 111 after one frame, because set-up itself saves.
TEST_F(MainManagerTest, ALocalFileWinsAndItsSaveOverwritesTheCloud) {
    PlayerData local = samples::Typical();
    local.stars = 111;
    PlayerData cloud = samples::Typical();
    cloud.stars = 999;
    PutFile(local);
    PutCloud(cloud);
    GameStart game(folders_);
    game.Frames();
    EXPECT_EQ(game.state().stars, 111);
    EXPECT_EQ(CloudCopy()->stars, 111);
}

TEST_F(MainManagerTest, AnUnreadableFileIsKeptAsideAndTheCloudCopyIsUsed) {
    std::filesystem::create_directories(folders_ / "data");
    // Text the codec cannot decode. The loader has to move it to another name first, since the
    // save at the end of set-up writes a new data.fr in the same place.
    std::ofstream(folders_ / "data" / "data.fr") << "not a save";
    PutCloud(samples::Typical());
    GameStart game(folders_);
    game.Frames();
    EXPECT_EQ(game.state().stars, samples::Typical().stars);
    EXPECT_TRUE(std::filesystem::exists(folders_ / "data" / "data.fr.unreadable"));
    EXPECT_EQ(SavedFile()->stars, samples::Typical().stars);
}

// A stored rateUsStatus and the wasReviewAsked flag that set-up should derive from it.
struct StartFlags {
    std::int32_t rateUsStatus;
    bool wasReviewAsked;
};

class MainManagerStartFlags : public MainManagerTest,
                              public testing::WithParamInterface<StartFlags> {};

// Flags about this start of the game come from set-up, never from the record.
TEST_P(MainManagerStartFlags, ComeFromSetUp) {
    PlayerData record = samples::Typical();
    // Both planted values are wrong on purpose: the record says this is not the first run, and the
    // live count is set to 7 before the first frame. Set-up must end with true and 1, which shows
    // it takes neither from where it was planted.
    record.isFirstRun = false;
    record.rateUsStatus = GetParam().rateUsStatus;
    PutFile(record);
    GameStart game(folders_);
    game.state().runsCount = 7;
    game.Frames();
    EXPECT_TRUE(game.state().isFirstRun);
    EXPECT_EQ(game.state().runsCount, 1);
    EXPECT_FALSE(game.state().isFirstLaunch);
    EXPECT_EQ(game.state().wasReviewAsked, GetParam().wasReviewAsked);
}

// Of the values tried, 0 and 2 leave the flag false and 3 sets it, so 2 and 3 pin both sides of
// the change.
INSTANTIATE_TEST_SUITE_P(RateUs, MainManagerStartFlags,
                         testing::Values(StartFlags{0, false}, StartFlags{2, false},
                                         StartFlags{3, true}));

// A start that found a save it cannot read keeps its local saves off while another game in
// the process starts up and saves (a replay played beside it, say).
TEST_F(MainManagerTest, AnotherStartInTheProcessLeavesThisOnesSavesOff) {
    std::filesystem::create_directories(folders_ / "data");
    // A named pipe exists under the save's name but holds no save. A plain blocking open of it
    // would wait for a writer, so reaching the next checks also shows that set-up does not hang on
    // it.
    ASSERT_EQ(::mkfifo((folders_ / "data" / "data.fr").c_str(), 0644), 0);
    GameStart game(folders_, /*cloudAvailable=*/false);
    game.Frames();
    ASSERT_TRUE(game.state().isGameLoaded);
    {
        testing_support::TempFolder elsewhere;
        // This start points the process at its own folder and saves there normally. At the closing
        // brace its destructor restores the outer start's folder, so the SaveData call below is
        // aimed at the pipe again.
        GameStart other(elsewhere, /*cloudAvailable=*/false);
        other.Frames();
        ASSERT_TRUE(other.state().isGameLoaded);
        EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere / "data" / "data.fr"));
    }
    game.state().SaveData();
    // Looks at the entry itself without opening it. A save that went through would have left a
    // regular file here instead of the pipe.
    EXPECT_EQ(std::filesystem::symlink_status(folders_ / "data" / "data.fr").type(),
              std::filesystem::file_type::fifo);
}

// The first start turns 5 stars into 1005 and saves the flag with them. The second start loads
// that flag and must leave 1005 alone, so the grant and its flag have to reach the file together.
TEST_F(MainManagerTest, TheFreeCoinsAreGrantedOnce) {
    PlayerData record = samples::Typical();
    record.isFreeCoinsGiven = false;
    record.stars = 5;
    PutFile(record);
    {
        GameStart game(folders_);
        game.Frames();
        EXPECT_EQ(game.state().stars, 1005);
        EXPECT_TRUE(game.state().isFreeCoinsGiven);
    }
    GameStart again(folders_);
    again.Frames();
    EXPECT_EQ(again.state().stars, 1005);
}

TEST_F(MainManagerTest, TheFreeCoinsNeverWrapTheBalance) {
    PlayerData record = samples::Typical();
    record.isFreeCoinsGiven = false;
    // 2147483637, so adding 1000 directly would pass the 32-bit limit of 2147483647. Holding the
    // balance at the cap during loading leaves the room the grant needs.
    record.stars = INT32_MAX - 10;
    PutFile(record);
    GameStart game(folders_);
    game.Frames();
    // Held at the balance cap when loaded, then given the coins.
    EXPECT_EQ(game.state().stars, progress::kMaxBalance + 1000);
}

TEST_F(MainManagerTest, SetUpRunsOnceThoughTheStoreSynchronisesAgain) {
    GameStart game(folders_);
    game.Frames();
    ASSERT_TRUE(game.state().isGameLoaded);
    game.state().stars = 77;  // changed and not yet saved: a second set-up would lose it
    // A set-up run a second time would read the record again and put stars back to the saved 0.
    game.store().Synchronize();
    game.Frames(3);
    EXPECT_EQ(game.state().stars, 77);
    // The file still holds 0, which proves that the 77 above survived in memory and was not saved
    // and loaded back.
    EXPECT_EQ(SavedFile()->stars, 0);
}

// isCloudSavingLoaded becomes true even with the store unavailable: it says that the wait for the
// cloud is over, not that a cloud exists. Saving must not create the cloud folder either.
TEST_F(MainManagerTest, WithNoCloudStoreSetUpStillRunsOnce) {
    PutFile(samples::Typical());
    GameStart game(folders_, false);
    game.Frames(2);
    EXPECT_TRUE(game.state().isGameLoaded);
    EXPECT_TRUE(game.state().isCloudSavingLoaded);
    EXPECT_EQ(game.state().stars, samples::Typical().stars);
    EXPECT_FALSE(std::filesystem::exists(folders_ / "cloud"));
}

// A record built from the state copies the numbers but shares the list objects. Changing stars to
// 4242 leaves the record at 0, while a skin pushed onto the state's list shows up in the record.
// Code that keeps a record for later must expect its lists to move with the game.
TEST_F(MainManagerTest, ARecordIsASnapshotOfNumbersAndAViewOfTheLists) {
    GameStart game(folders_);
    game.Frames();
    MainManager& s = game.state();
    const PlayerData record(s);
    s.stars = 4242;
    s.availableSkins->push_back("skin9");
    s.availableMaps->maps.push_back("map7");
    s.questsProgress->quests.push_back(samples::MakeQuest(3, progress::QuestType::TotalCoins, "q"));
    EXPECT_EQ(record.stars, 0);
    EXPECT_EQ(record.availableSkins->skins->back(), "skin9");
    EXPECT_EQ(record.availableMaps->maps.back(), "map7");
    EXPECT_EQ(record.questsProgress->quests.back().id, 3);
    EXPECT_EQ(record.level, 0);
    EXPECT_EQ(record.witch, 0);
    EXPECT_EQ(record.witchHealth, 0);
}

TEST_F(MainManagerTest, TheGameStateOutlivesSceneLoads) {
    GameStart game(folders_);
    // Counts scene builds, so the test cannot pass merely because neither load took place. The two
    // loads cover both the immediate and the background path.
    int builds = 0;
    game.engine().scenes().Register("MainMenu", [&](engine::Engine& e) {
        e.CreateObject("Menu");
        ++builds;
    });
    game.engine().scenes().Register("Game", [&](engine::Engine& e) {
        e.CreateObject("Board");
        ++builds;
    });
    game.Frames();
    game.engine().scenes().LoadNow("MainMenu");
    game.engine().scenes().LoadInBackground("Game");
    game.Frames(2);
    EXPECT_EQ(builds, 2);
    // The handle is tested for life before it is followed, then compared by address: the object
    // must be the same one and not a fresh copy made by a scene.
    ASSERT_TRUE(MainManager::Instance.alive());
    EXPECT_EQ(MainManager::Instance.Get(), &game.state());
    EXPECT_TRUE(game.state().isGameLoaded);
}

struct DamagedCloud {
    // A std::string and not a C string, because one case contains a zero byte that would otherwise
    // cut it short.
    const char* name;
    std::string text;
};

// Makes a failing case print its name instead of its raw text. GoogleTest finds the function by
// argument type, so it has to stay in the same namespace as the struct.
void PrintTo(const DamagedCloud& d, std::ostream* os) {
    *os << d.name;
}

class MainManagerDamagedCloud : public MainManagerTest,
                                public testing::WithParamInterface<DamagedCloud> {};

// What a sync tool shows mid-download must not be replaced by first-launch defaults, which
// would then spread to every device: it is kept aside as an unreadable local save is.
TEST_P(MainManagerDamagedCloud, IsKeptAsideAndNeverOverwritten) {
    std::filesystem::create_directories(folders_ / "cloud");
    std::ofstream(folders_ / "cloud" / "playerData", std::ios::binary) << GetParam().text;
    GameStart game(folders_);
    game.Frames();
    ASSERT_TRUE(game.state().isGameLoaded);
    // The damaged copy gives nothing to load, so play starts from the defaults. That is acceptable
    // just because the original bytes survive under another name.
    EXPECT_TRUE(game.state().isFirstLaunch);
    std::ifstream in(folders_ / "cloud" / "playerData.unreadable", std::ios::binary);
    ASSERT_TRUE(in) << log_.text();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GetParam().text);
    EXPECT_EQ(testsupport::LinesWith(log_, "kept it as"), 1) << log_.text();
    // The name playerData is in use again and holds the new game's record; the damaged bytes live
    // on in the ".unreadable" file.
    EXPECT_EQ(CloudCopy(), PlayerData(game.state()));
}

// An empty file counts as damaged, not as missing. The random bytes need their length, 7, spelled
// out because of the zero among them. The last case is valid JSON with text where a number
// belongs, and the whole record is refused for it.
INSTANTIATE_TEST_SUITE_P(
    Values, MainManagerDamagedCloud,
    testing::Values(DamagedCloud{"Empty", ""},
                    DamagedCloud{
                        "Truncated",
                        progress::PlayerDataJson::ToJson(samples::Typical()).substr(0, 60)},
                    DamagedCloud{"RandomBytes", std::string("\x8f\x01\xfe\x00zz\x93", 7)},
                    DamagedCloud{"WrongType", "{\"stars\":\"many\"}"}),
    [](const testing::TestParamInfo<DamagedCloud>& info) { return std::string(info.param.name); });

// No merging: the next save replaces the other device's newer copy, but keeps it beside.
TEST_F(MainManagerTest, AnotherDevicesNewerCloudCopyIsKeptWhenTheNextSaveReplacesIt) {
    PutFile(samples::Typical());
    GameStart game(folders_);
    game.Frames();
    PlayerData newer = samples::Typical();
    newer.bestScore = 5000;
    // Written behind the running game's back, after its own save. The next SaveData has to notice
    // that the file is no longer the one it left there.
    PutCloud(newer);
    game.state().SaveData();
    EXPECT_EQ(CloudCopy()->bestScore, samples::Typical().bestScore);
    std::vector<std::filesystem::path> copies;
    for (const auto& e : std::filesystem::directory_iterator(folders_ / "cloud")) {
        // The rest of the name after the prefix is not fixed, so the folder is searched. Calling
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        if (e.path().filename().string().rfind("playerData.conflict-", 0) == 0)
            copies.push_back(e.path());
    }
    ASSERT_EQ(copies.size(), 1u) << log_.text();
    std::ifstream in(copies[0]);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(progress::PlayerDataJson::FromJson(text).record, newer);
    EXPECT_EQ(testsupport::LinesWith(log_, "changed elsewhere"), 1) << log_.text();
}

// A clock at its lower end (before 1902) is held there, not wrapped into the future.
TEST_F(MainManagerTest, AClockBefore1902DoesNotWrapTheTimers) {
    GameStart game(folders_);
    // A fresh install sets lastTimeFreeDiamonds to now minus 90000. From -2147483648 that would
    // wrap in 32 bits to 2147393648, a time far in the future.
    game.state().clock = [] { return std::numeric_limits<std::int32_t>::min(); };
    game.Frames();
    ASSERT_TRUE(game.state().isGameLoaded);
    // Held at 1970, where the record's times start.
    EXPECT_EQ(game.state().lastTimeFreeDiamonds, 0);
}

namespace {

// Binary mode keeps the bytes exact for comparison. A file that is missing gives an empty string,
// the same as an empty file.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One way to spoil a record and its expected outcome: damage changes the record before it is
// planted, field is the name the log line must carry, and value says which member of the state to
// read afterwards.
struct BadNumber {
    const char* name;
    void (*damage)(PlayerData&);
    const char* field;
    std::int32_t MainManager::*value;
    std::int32_t loaded;  // what the state holds once set up
};

void PrintTo(const BadNumber& b, std::ostream* os) {
    *os << b.name;
}

// Out-of-range numbers go to the nearest end of their range and are not reset to a default: a goal
// of 99999 becomes 5 and a goal of -1 becomes 0 under the limits the test sets.
const BadNumber kBadNumbers[] = {
    {"NegativeDiamonds", [](PlayerData& p) { p.diamonds = -1; }, "diamonds", &MainManager::diamonds,
     0},
    {"LowestStars", [](PlayerData& p) { p.stars = INT32_MIN; }, "stars", &MainManager::stars, 0},
    {"HighestEnergy", [](PlayerData& p) { p.energy = INT32_MAX; }, "energy", &MainManager::energy,
     20},
    {"GoalPastTheChain", [](PlayerData& p) { p.currentGoal = 99999; }, "currentGoal",
     &MainManager::currentGoal, 5},
    {"NegativeGoal", [](PlayerData& p) { p.currentGoal = -1; }, "currentGoal",
     &MainManager::currentGoal, 0},
    {"StreakOfZero", [](PlayerData& p) { p.daysInRow = 0; }, "daysInRow", &MainManager::daysInRow,
     1},
    // 6 when loaded; the day's check then starts the streak again.
    {"StreakOfSeven", [](PlayerData& p) { p.daysInRow = 7; }, "daysInRow", &MainManager::daysInRow,
     1},
};

class MainManagerRepairs : public MainManagerTest,
                           public testing::WithParamInterface<std::tuple<BadNumber, bool>> {
  protected:
    const BadNumber& bad() const { return std::get<0>(GetParam()); }
    bool fromCloud() const { return std::get<1>(GetParam()); }
    std::filesystem::path Original() const {
        return fromCloud() ? folders_ / "cloud" / "playerData" : folders_ / "data" / "data.fr";
    }
};

// From the save file or, on a device without one, the cloud copy: the state takes the repaired
// record, the original is kept aside once, and one line names the field.
TEST_P(MainManagerRepairs, ADamagedNumberIsRepairedAndTheOriginalKept) {
    PlayerData record = samples::Typical();
    bad().damage(record);
    if (fromCloud())
        PutCloud(record);
    else
        PutFile(record);
    // Taken before the start, because set-up replaces this file with the repaired record.
    const std::string original = ReadWhole(Original());
    {
        GameStart game(folders_);
        // Has to come before the first frame, since loading checks the record against these
        // limits.
        game.state().recordLimits = samples::SmallContent();
        game.Frames();
        ASSERT_TRUE(game.state().isGameLoaded);
        EXPECT_FALSE(game.state().isFirstLaunch);
        EXPECT_EQ(game.state().*bad().value, bad().loaded);
        // Shows that a repair leaves other fields alone: stars keeps its planted value, except in
        // the case where stars is the damaged field and becomes 0.
        EXPECT_EQ(game.state().stars, bad().value == &MainManager::stars ? 0 : record.stars);
    }
    EXPECT_EQ(SavedFile(), CloudCopy());
    const std::string repairLine =
        fromCloud() ? "The cloud record was repaired: " + std::string(bad().field)
                    : "Save file repaired: " + std::string(bad().field);
    EXPECT_EQ(testsupport::LinesWith(log_, repairLine), 1) << log_.text();
    // Appending with += extends the file name, giving "data.fr.repaired" or "playerData.repaired";
    // the / operator would have made a path inside a folder of that name.
    std::filesystem::path kept = Original();
    kept += ".repaired";
    EXPECT_EQ(ReadWhole(kept), original);

    // Repaired for good: the next start has nothing to repair or keep.
    GameStart again(folders_);
    again.state().recordLimits = samples::SmallContent();
    again.Frames();
    // log_ covers both starts, so the count of one is the first start's line and the second start
    // added nothing.
    EXPECT_EQ(testsupport::LinesWith(log_, "repaired"), 1) << log_.text();
    std::filesystem::path second = kept;
    second += ".2";
    EXPECT_FALSE(std::filesystem::exists(second));
}

// Pairs each of the seven bad numbers with both sources, fourteen cases in all.
INSTANTIATE_TEST_SUITE_P(Numbers, MainManagerRepairs,
                         testing::Combine(testing::ValuesIn(kBadNumbers), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<BadNumber, bool>>& info) {
                             // The name and its ending together keep test names unique, as
                             // GoogleTest requires: "LowestStarsInTheFile" and
                             // "LowestStarsInTheCloud", for example.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "InTheCloud" : "InTheFile");
                         });

// An empty object is readable JSON, so unlike a damaged copy it is treated as a record to repair:
// the missing skin, map and streak are filled in, and the original is kept as ".repaired" and not
// ".unreadable".
TEST_F(MainManagerTest, ACloudCopyOfAnEmptyObjectStartsAPlayableGame) {
    std::filesystem::create_directories(folders_ / "cloud");
    std::ofstream(folders_ / "cloud" / "playerData") << "{}";
    GameStart game(folders_);
    game.state().recordLimits = samples::SmallContent();
    game.Frames();
    const MainManager& s = game.state();
    ASSERT_TRUE(s.isGameLoaded);
    EXPECT_EQ(*s.availableSkins, progress::StringList{"skin1"});
    EXPECT_EQ(s.currentSkin, "skin1");
    EXPECT_EQ(s.availableMaps->maps, progress::StringList{"map1"});
    EXPECT_EQ(s.currentMap, "map1");
    EXPECT_EQ(s.daysInRow, 1);
    EXPECT_EQ(ReadWhole(folders_ / "cloud" / "playerData.repaired"), "{}");
    EXPECT_EQ(testsupport::LinesWith(log_, "currentSkin is empty"), 1) << log_.text();
    EXPECT_EQ(CloudCopy(), PlayerData(s));
}

// Epoch seconds past 2038 are held at the last second a record holds, never wrapped into the
// past (which would refill every timer at once and read as a save from 1915).
TEST_F(MainManagerTest, AClockPast2038IsHeldAtTheRecordsLastSecond) {
    // Larger than 2147483647, so it needs a 64-bit type; the clock can return it, but a record's
    // time field cannot hold it.
    constexpr std::int64_t kYear2500 = 16725225600;
    PutFile(samples::Typical());
    GameStart game(folders_);
    game.state().clock = [] { return kYear2500; };
    game.Frames();
    ASSERT_TRUE(game.state().isGameLoaded);
    // Now() itself returns the held value, so times taken from it, such as the two saved stamps
    // below, agree with it.
    EXPECT_EQ(game.state().Now(), INT32_MAX);
    EXPECT_EQ(game.state().lastTimeInGame, INT32_MAX);
    EXPECT_EQ(SavedFile()->lastSaveTime, INT32_MAX);
    EXPECT_EQ(CloudCopy()->lastSaveTime, INT32_MAX);
}

}  // namespace

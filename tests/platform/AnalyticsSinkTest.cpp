/*
 * Exercises the analytics sink through real files: events go in through LogEvent, reach disk on a
 * flush or a pump, and are read back as lines and compared. LogEvent only queues, so a test that
 * checks the file first calls Flush or Pump. A fixed clock keeps the time stamps constant, and
 * each fixture test has its own temporary folder. The later tests turn threads off to take the
 * path where the caller does the writing, and the last one checks how the default folder follows
 * the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/engine/Threads.h"
#include "host/platform/AnalyticsSink.h"
#include "tests/storage/TempFolder.h"

namespace {

using Sink = platform::AnalyticsSink;

// A file that does not exist gives an empty list, not an error, so callers can use an empty result
// to mean that nothing was written. The newline ending the last event adds no empty entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsSinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sink.SetClock([] { return std::int64_t{1798092000123}; });  // 2026-12-24T06:00:00.123Z
    }
    std::filesystem::path file() const { return folder / Sink::kFileName; }
    // Declared before the sink so that it is destroyed after it: the sink is gone before its
    // folder is.
    testing_support::TempFolder folder;
    Sink sink;
};

TEST_F(AnalyticsSinkTest, OneObjectALineWithTimeEventAndParametersInOrder) {
    // The "state" subfolder does not exist yet, so the sink has to create it.
    sink.SetFolder(folder.path() / "state");
    // "score" comes before "bestScore" on purpose: sorted keys would swap them, so the exact text
    // below shows that the caller's order is kept.
    const Sink::Param params[] = {{"score", "12"}, {"bestScore", "30"}};
    ASSERT_TRUE(sink.LogEvent("end_game", params));
    ASSERT_TRUE(sink.LogEvent("all_quests_completed", {}));
    sink.Flush();
    const auto lines = Lines(folder / "state" / Sink::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-24T06:00:00.123Z","event":"end_game",)"
                        R"("parameters":{"score":"12","bestScore":"30"}})");
    EXPECT_EQ(lines[1], R"({"time":"2026-12-24T06:00:00.123Z","event":"all_quests_completed",)"
                        R"("parameters":{}})");
}

TEST_F(AnalyticsSinkTest, TextThatIsNotPlainStaysValidJsonAndComesBackAsItWas) {
    sink.SetFolder(folder.path());
    // The same text serves as event name, parameter name and value, so each of the three places
    // has to escape it.
    const std::string odd = "a \"quoted\"\\ name\nwith a tab\t, \x01 and Ёлка";
    const Sink::Param params[] = {{odd, odd}};
    ASSERT_TRUE(sink.LogEvent(odd, params));
    sink.Flush();
    const auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 1u) << "a newline in a value does not break the line";
    const nlohmann::json j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["event"], odd);
    EXPECT_EQ(j["parameters"][odd], odd);
}

TEST_F(AnalyticsSinkTest, AnEventTooLongForItsSlotIsDroppedNotCut) {
    sink.SetFolder(folder.path());
    // The value alone is as long as a whole slot, which leaves no room for the event name and the
    // rest.
    const std::string huge(Sink::kSlotBytes, 'x');
    const Sink::Param params[] = {{"skin", huge}};
    EXPECT_FALSE(sink.LogEvent("skin_purchase", params));
    EXPECT_TRUE(sink.LogEvent("end_game", {}));
    sink.Flush();
    EXPECT_EQ(Lines(file()).size(), 1u);
    EXPECT_EQ(sink.dropped(), 1u);
}

TEST_F(AnalyticsSinkTest, TheFileIsRotatedBeforeItPassesOneMebibyte) {
    sink.SetFolder(folder.path());
    const std::string value(400, 'v');
    const Sink::Param params[] = {{"value", value}};
    // About 1.3 MiB of lines, in batches the ring holds.
    constexpr int kEvents = 3200;
    // Flushing after every 100 events keeps the ring from filling, since one refused event would
    // end the test.
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(sink.LogEvent("e", params)) << i;
        if (i % 100 == 99) sink.Flush();
    }
    sink.Flush();
    const auto old = folder / Sink::kOldFileName;
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(file()), Sink::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(old), Sink::kRotateBytes);
    // The lines add up to more than one limit but less than two, so there is a single rotation and
    // no event may be missing. After the second run this sum would no longer hold, because the
    // earlier old file is replaced.
    EXPECT_EQ(Lines(file()).size() + Lines(old).size(), static_cast<std::size_t>(kEvents));
    // A second rotation replaces the old file: two files at most, never growing past that.
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(sink.LogEvent("e", params));
        if (i % 100 == 99) sink.Flush();
    }
    sink.Flush();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);
    EXPECT_LE(std::filesystem::file_size(old), Sink::kRotateBytes);
}

TEST_F(AnalyticsSinkTest, AFullRingDropsAndCountsInsteadOfWaiting) {
    sink.SetFolder(folder.path());
    int accepted = 0;
    // How many are accepted depends on how fast the queue is drained meanwhile, so the test fixes
    // no number, only that accepted and dropped together make up every call.
    for (std::size_t i = 0; i < Sink::kSlots * 50; ++i) accepted += sink.LogEvent("e", {}) ? 1 : 0;
    sink.Flush();
    EXPECT_EQ(Lines(file()).size(), static_cast<std::size_t>(accepted));
    EXPECT_EQ(sink.dropped() + static_cast<std::uint64_t>(accepted), Sink::kSlots * 50);
}

TEST_F(AnalyticsSinkTest, OffWritesNothingAndTheCheckSaysSoAtOnce) {
    EXPECT_FALSE(sink.LogEvent("end_game", {}));
    std::optional<Sink::Status> status;
    // The status is checked right after this call with no flush, so the callback has to run before
    // it returns.
    sink.CheckDependencies([&](Sink::Status s, std::string_view) { status = s; });
    EXPECT_EQ(status, Sink::Status::Disabled);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(AnalyticsSinkTest, TheCheckReportsAFolderThatCannotHoldTheFile) {
    std::ofstream(folder / "blocked") << "a file where the folder should be";
    sink.SetFolder(folder / "blocked");
    std::optional<Sink::Status> status;
    std::string detail;
    sink.CheckDependencies([&](Sink::Status s, std::string_view d) {
        status = s;
        detail = d;
    });
    sink.Flush();
    for (int i = 0; i < 200 && !status; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(status, Sink::Status::Unavailable);
    EXPECT_NE(detail.find("analytics.jsonl"), std::string::npos) << detail;
    // True means queued, not written: the loss shows only in the dropped count after the flush.
    EXPECT_TRUE(sink.LogEvent("e", {})) << "the game keeps logging";
    sink.Flush();
    EXPECT_EQ(sink.dropped(), 1u) << "what cannot be written is counted and let go";
}

// Without threads (a browser page) nothing writes behind the game's back: the page's frame
// pumps the queue, the start-up check answers at once, and the bound set for the browser's
// storage holds over many events.
class AnalyticsSinkWithoutThreads : public AnalyticsSinkTest {
  protected:
    // The sink member is already constructed here, so the flag can only affect what it does from
    // now on, such as SetFolder.
    void SetUp() override {
        engine::SetThreadsAvailable(false);
        AnalyticsSinkTest::SetUp();
    }
    // The flag is shared by the whole process and must be restored for later tests, but only after
    // the sink has let go of its folder.
    void TearDown() override {
        sink.SetFolder(std::nullopt);
        engine::SetThreadsAvailable(true);
    }
};

TEST_F(AnalyticsSinkWithoutThreads, ThePageWritesWhatIsQueuedWithinTheBoundItSets) {
    constexpr std::size_t kBound = 4096;
    sink.SetRotateBytes(kBound);
    sink.SetFolder(folder.path());
    std::optional<Sink::Status> status;
    sink.CheckDependencies([&](Sink::Status s, std::string_view) { status = s; });
    EXPECT_EQ(status, Sink::Status::Available) << "answered at once, on the game's thread";
    EXPECT_FALSE(sink.Pump()) << "nothing queued, nothing written";

    const Sink::Param params[] = {{"score", "12"}};
    ASSERT_TRUE(sink.LogEvent("end_game", params));
    // Three periods give a worker, if one were running, ample time to write the event.
    std::this_thread::sleep_for(Sink::kWorkerPeriod * 3);
    EXPECT_TRUE(Lines(file()).empty()) << "no worker writes it";
    EXPECT_TRUE(sink.Pump());
    ASSERT_EQ(Lines(file()).size(), 1u);

    constexpr int kEvents = 400;
    // Each line is 83 bytes with its newline, so a batch of 50 is 4150 bytes, already over the
    // 4096 bound. Rotation therefore has to happen between lines inside one pump, not just between
    // pumps.
    for (int i = 0; i < kEvents; ++i) {
        ASSERT_TRUE(sink.LogEvent("end_game", params)) << i;
        if (i % 50 == 49) sink.Pump();
    }
    sink.Flush();
    const auto old = folder / Sink::kOldFileName;
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(file()), kBound);
    EXPECT_LE(std::filesystem::file_size(old), kBound);
    EXPECT_EQ(sink.dropped(), 0u);
}

TEST(AnalyticsSinkFolder, IsTheStateFolderOfXdgElseOfHome) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // tested only for null, so a variable that was set but empty is restored as empty, not
    // removed.
    const std::string state = savedState ? savedState : "";
    ::setenv("XDG_STATE_HOME", "/scratch/state", 1);
    EXPECT_EQ(Sink::DefaultFolder(), std::filesystem::path("/scratch/state/leafhop"));
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Sink::DefaultFolder(), std::filesystem::path(home) / ".local/state/leafhop");
    if (savedState)
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

}  // namespace

/*
 * Tests playing, listing and exporting replays with a real run of the bot. The recorded run is
 * encoded into a scratch file and given to the tool, whose exit code and two output streams are
 * then compared; the damaged cases alter either a field before encoding or the bytes after it. The
 * last two tests fill the shelf of kept runs in a scratch data folder and read it back. The data
 * folder override outlasts the call that sets it, so whoever sets it puts the previous one back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ReplayTool.h"
#include "host/storage/DataFolder.h"
#include "run/Replay.h"
#include "run/ReplayShelf.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/ReplayRecording.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the tool opens the file.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// One short run of the bot, kept in a scratch data folder, recorded once for all the cases.
class ReplayTool : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Stays set until TearDownTestSuite, so the recording and the playing in the tests happen
        // under the same identity.
        run::Identity() = {"test", 42};
        testing_support::TempFolder data;
        const auto before = storage::SetDataFolderOverride(data.path());
        replaytest::Covered covered;
        const auto replays = replaytest::RecordAutoplay(3, 1, covered);
        // Put back ahead of the asserts: a failing ASSERT returns at once and would leave the
        // override pointing at a folder whose owner is gone.
        storage::SetDataFolderOverride(before);
        ASSERT_FALSE(covered.faults);
        ASSERT_FALSE(replays.empty());
        // The shortest: the cases each play it.
        run_ = new run::Replay(replays.front());
        // Only a strictly shorter run replaces the current one: of lengths 900, 700 and 700 the
        // second is taken.
        for (const auto& r : replays)
            if (r.frames < run_->frames) *run_ = r;
    }
    static void TearDownTestSuite() {
        delete run_;
        run::Identity() = {};
    }
    void SetUp() override { ASSERT_NE(run_, nullptr); }

    int Play(const Bytes& bytes) {
        WriteBytes(file(), bytes);
        return Play();
    }
    // Plays whatever is at file(), even nothing. Both streams are emptied first, so a test sees
    // the output of its latest call alone.
    int Play() {
        out_.str("");
        err_.str("");
        return app::RunReplayFile(file().string(), out_, err_);
    }
    std::filesystem::path file() const { return temp_ / "run.replay"; }

    // Static because googletest builds a new fixture object for each test, while the recording has
    // to outlive them; temp_ and the streams start fresh each time.
    static run::Replay* run_;
    testing_support::TempFolder temp_;
    std::ostringstream out_, err_;
};
run::Replay* ReplayTool::run_ = nullptr;

// make gets the good run and returns the bytes to put in the file; says is text that has to appear
// in the one line on the error stream.
struct DamagedCase {
    const char* name;
    std::function<Bytes(const run::Replay&)> make;
    int exitCode;
    const char* says;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// The static set-up is inherited, and googletest runs it for this suite as well, so these cases
// use a recording of their own.
class DamagedReplay : public ReplayTool, public testing::WithParamInterface<DamagedCase> {};

// Takes the run by value, so the shared recording stays as it was. Because the change comes before
// encoding, the file is well formed and it is the value inside that has to be refused.
Bytes Encoded(run::Replay r, const std::function<void(run::Replay&)>& change) {
    change(r);
    return run::ReplayFile::Encode(r);
}

const char* const kDamaged = "this file is not a replay of this game or is damaged";
const char* const kOtherVersion = "this replay was made with another version of the game";

}  // namespace

TEST_F(ReplayTool, PlaysAKeptRunAndPrintsItsEnd) {
    const Bytes bytes = run::ReplayFile::Encode(*run_);
    EXPECT_EQ(Play(bytes), 0) << err_.str();
    char fingerprint[20];
    // Sixteen digits with leading zeros: 0x2a would read 000000000000002a. With the closing null
    // that takes 17 of the 20 characters.
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx",
                  static_cast<unsigned long long>(run_->fingerprint));
    EXPECT_EQ(out_.str(), "replay " + file().string() + ": score " + std::to_string(run_->score) +
                              ", " + std::to_string(run_->frames) + " frames, fingerprint " +
                              fingerprint + "\n");
    EXPECT_EQ(err_.str(), "");
}

// A file that is damaged, cut short, not a replay, or another version's is one line and exit
// code 2; a replay whose score is not the one played, exit code 1. The file stays as it was.
TEST_P(DamagedReplay, IsOneLineAndTouchesNothing) {
    const DamagedCase& c = GetParam();
    const Bytes bytes = c.make(*run_);
    EXPECT_EQ(Play(bytes), c.exitCode) << out_.str() << err_.str();
    const std::string err = err_.str();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // Read back after the tool has run, so a file that was repaired, cut or removed by it fails
    // here.
    EXPECT_EQ(FileText(file()), std::string(bytes.begin(), bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    testing::Values(
        DamagedCase{"Empty", [](const run::Replay&) { return Bytes{}; }, 2, kDamaged},
        DamagedCase{"APicture",
                    [](const run::Replay&) {
                        return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
                    },
                    2, kDamaged},
        DamagedCase{"HalfOfIt",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        b.resize(b.size() / 2);
                        return b;
                    },
                    2, kDamaged},
        DamagedCase{"ItsLastByteGone",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        b.pop_back();
                        return b;
                    },
                    2, kDamaged},
        DamagedCase{"AByteChanged",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        // Flips a single bit and leaves the length alone, so the size cannot give
                        // the damage away.
                        b[b.size() / 2] ^= 0x40;
                        return b;
                    },
                    2, kDamaged},
        DamagedCase{"TooLarge",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        // One byte past the bound. The expected message names the size instead of
                        // calling the file damaged.
                        b.resize(run::ReplayFile::kMaxFileBytes + 1);
                        return b;
                    },
                    2, "too large"},
        DamagedCase{"AnotherVersion",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.version = "0.9.0"; });
                    },
                    2, kOtherVersion},
        DamagedCase{"OtherContent",
                    [](const run::Replay& r) {
                        // Flipping the lowest bit gives a different stamp whatever the recorded
                        // one is.
                        return Encoded(r, [](run::Replay& x) { x.contentStamp ^= 1; });
                    },
                    2, kOtherVersion},
        DamagedCase{"ALaterFormOfTheFile",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        // Patched after encoding, yet expected to be reported as another version
                        // and not as damage, so the form in this byte has to be judged before the
                        // file is checked for changed bytes.
                        b[4] = 3;
                        return b;
                    },
                    2, kOtherVersion},
        // Made before the file held the player's choices: it would play at the watcher's.
        DamagedCase{"AnEarlierFormOfTheFile",
                    [](const run::Replay& r) {
                        Bytes b = run::ReplayFile::Encode(r);
                        b[4] = 1;
                        return b;
                    },
                    2, kOtherVersion},
        DamagedCase{"AGameSpeedNotOffered",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.speedPercent = 5; });
                    },
                    2, "game speed"},
        DamagedCase{"ALanguageThatIsNoCode",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.locale = "../en"; });
                    },
                    2, "language"},
        DamagedCase{"AdsNoProgramServes",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.ads = run::AdsKind::Count; });
                    },
                    2, kDamaged},
        // A resize to nothing: no window is that small.
        DamagedCase{"AScreenOfNoSize",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) {
                            run::ReplayEvents::Writer w;
                            // With the recorded events gone the resize is the only one left, so
                            // nothing else in them can cause the refusal.
                            x.events.clear();
                            w.ScreenSize(x.events, 3, 0, 960);
                        });
                    },
                    2, kDamaged},
        // Sound as a file, broken inside: the checksum alone does not make it a replay.
        DamagedCase{"EventsCutInTheMiddleOfOne",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.events = {0x01, 0xf0, 0x00}; });
                    },
                    2, kDamaged},
        DamagedCase{"AGameStateThatIsNoRecord",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.record = {1, 2, 3}; });
                    },
                    2, kDamaged},
        DamagedCase{"AnInputStateThatIsNone",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.inputState = {7}; });
                    },
                    2, kDamaged},
        DamagedCase{"ClocksNoRunHas",
                    [](const run::Replay& r) {
                        return Encoded(r, [](run::Replay& x) { x.clocks.physicsStep = 0.f; });
                    },
                    2, kDamaged},
        DamagedCase{
            "AScoreItDidNotMake",
            [](const run::Replay& r) { return Encoded(r, [](run::Replay& x) { x.score += 1; }); },
            1, "the file claims a score of"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Calls Play without bytes: nothing was written into this test's new scratch folder, so the path
// does not exist.
TEST_F(ReplayTool, AMissingFileIsOneLine) {
    EXPECT_EQ(Play(), 2);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos) << err_.str();
}

// The kept runs by name, and a copy of one out; the copy never replaces a file, and a name
// that is no kept run is refused.
TEST_F(ReplayTool, ListsAndExportsTheKeptRuns) {
    testing_support::TempFolder data;
    const auto before = storage::SetDataFolderOverride(data.path());
    run::Replay low = *run_, high = *run_;
    // With a recorded score of 12, high has 17. It is kept first, as run-000001 and as the best;
    // low then becomes run-000002 and does not displace it.
    high.score = run_->score + 5;
    ASSERT_TRUE(run::ReplayShelf::Keep(high));
    ASSERT_TRUE(run::ReplayShelf::Keep(low));
    // Put back before the tool runs, so it has to find the runs through --data-dir.
    storage::SetDataFolderOverride(before);
    // The pointers in argv lead into the strings of words, so both extra words are added before
    // any pointer is taken; a later push_back could move the strings. The first entry is the
    // command, not a program name.
    auto tool = [&](std::vector<std::string> words) {
        words.push_back("--data-dir");
        words.push_back(data.path().string());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        out_.str("");
        err_.str("");
        return app::RunReplayTool(static_cast<int>(argv.size()), argv.data(), out_, err_);
    };
    ASSERT_EQ(tool({"list"}), 0) << err_.str();
    // rfind with position 0 matches only at the very start, so the best run has to be the first
    // line.
    EXPECT_EQ(out_.str().rfind("best  score " + std::to_string(high.score) + ", " +
                                   std::to_string(run_->frames) + " frames (",
                               0),
              0u)
        << out_.str();
    EXPECT_NE(out_.str().find("run-000002  score " + std::to_string(low.score)), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("run-000001  score " + std::to_string(high.score)), std::string::npos)
        << out_.str();

    const auto copy = temp_ / "shared.replay";
    EXPECT_EQ(tool({"export", "best", copy.string()}), 0) << err_.str();
    EXPECT_EQ(FileText(copy), FileText(data / "replays/best.replay"));
    // This run's score differs from the best's, so overwriting the copy would show in the
    // comparison that follows.
    EXPECT_EQ(tool({"export", "run-000002", copy.string()}), 1);
    EXPECT_NE(err_.str().find("is there already"), std::string::npos);
    EXPECT_EQ(FileText(copy), FileText(data / "replays/best.replay"));
    EXPECT_EQ(tool({"export", "run-000099", (temp_ / "x.replay").string()}), 1);
    // A refused name must not leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "x.replay"));
    // A word that is no command ends in 2, while an export that was understood but refused ends in
    // 1.
    EXPECT_EQ(tool({"remove", "best"}), 2);
}

// The last runs are kept up to their number, the oldest dropped; the best stays until a run
// beats it, whatever its age.
TEST_F(ReplayTool, KeepsTheBestAndTheLastRuns) {
    testing_support::TempFolder data;
    const auto before = storage::SetDataFolderOverride(data.path());
    const size_t kept = run::ReplayShelf::kLastRuns;
    run::Replay r = *run_;
    // Three runs more than the shelf holds. Apart from the second, each score equals the number in
    // the run's name, which lets the checks below tell the runs apart.
    for (size_t i = 1; i <= kept + 3; ++i) {
        // The second run is the best of all.
        r.score = i == 2 ? 1000 : static_cast<int32_t>(i);
        ASSERT_TRUE(run::ReplayShelf::Keep(r));
    }
    const auto list = run::ReplayShelf::List();
    storage::SetDataFolderOverride(before);
    // The last runs plus the best, which has its own entry: run 2 is too old for the last runs and
    // survives only there.
    ASSERT_EQ(list.size(), kept + 1);
    EXPECT_EQ(list.front().name, "best");
    EXPECT_EQ(run::ReplayShelf::Read(list.front().path).replay.score, 1000);
    // These names rest on kLastRuns being 20: 23 runs are kept in turn, 1 to 3 are dropped, and 23
    // down to 4 remain, newest first. Another limit needs other names here.
    EXPECT_EQ(list[1].name, "run-000023");
    EXPECT_EQ(list.back().name, "run-000004");
    EXPECT_EQ(run::ReplayShelf::Read(list.back().path).replay.score, 4);
}

/*
 * Checks how the player's assists are read from and saved to settings.json, and how the system's
 * reduced-motion preference fills in where the file holds no choice. The fixture points the data
 * folder at a temporary one; a test writes raw JSON or saves through the ui functions, then loads
 * and compares the result, in the table cases together with the captured log. The folder override,
 * the motion source and the assists in force are shared by the whole process, so they are put back
 * after each test. The last test needs no file: it steps through the game speeds and clamps odd
 * ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/Assists.h"
#include "host/engine/Log.h"
#include "host/engine/Motion.h"
#include "host/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"
#include "ui/LanguageSetting.h"

namespace {

class AssistsFile : public ::testing::Test {
  protected:
    // The call returns the override that was in force before, which TearDown needs to restore it.
    void SetUp() override { previous_ = storage::SetDataFolderOverride(folder_.path()); }
    void TearDown() override {
        // A test may install a source that refers to its own local variable, so the source must
        // not stay in place for later tests.
        engine::SetSystemMotionSource({});
        core::UseAssists({});
        storage::SetDataFolderOverride(previous_);
    }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so a load
    // on the next line sees the full text. Earlier content is replaced.
    void Write(const std::string& text) { std::ofstream(folder_ / "settings.json") << text; }
    // Gives an empty string when the file does not exist.
    std::string Read() {
        std::ifstream in(folder_ / "settings.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previous_;
};

struct AssistsFileCase {
    const char* name;
    const char* file;  // null: no file at all
    // Positional values run reducedMotion, tapToHop, speedPercent, highContrast; whatever a case
    // leaves out keeps its default, so {false, false, 70} still expects the normal text size.
    core::Assists expected;
    const char* logged;  // a fragment of the line a fault leaves; null: none
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class AssistsFileRead : public AssistsFile,
                        public ::testing::WithParamInterface<AssistsFileCase> {};

TEST_P(AssistsFileRead, GivesTheChoiceOrTheDefaultWithALine) {
    const AssistsFileCase& c = GetParam();
    if (c.file != nullptr) Write(c.file);
    // Must be in place before the load, or the lines it logs would be missed.
    engine::LogCapture log;
    const core::Assists read = ui::LoadAssists();
    EXPECT_EQ(read.reducedMotion, c.expected.reducedMotion);
    EXPECT_EQ(read.tapToHop, c.expected.tapToHop);
    EXPECT_EQ(read.speedPercent, c.expected.speedPercent);
    EXPECT_EQ(read.highContrast, c.expected.highContrast);
    EXPECT_EQ(read.textSizePercent, c.expected.textSizePercent);
    if (c.logged != nullptr)
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    else
        EXPECT_EQ(log.text(), "");
}

// An odd speed goes to the nearest one offered, 72 to 70, while 1e30 falls back to 100. Text size
// has no such rounding: 140 gives 100, though 150 is offered and closer.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssistsFileRead,
    ::testing::Values(
        AssistsFileCase{"NoFile", nullptr, {}, nullptr},
        AssistsFileCase{"OnlyALanguage", R"({"language": "de"})", {}, nullptr},
        AssistsFileCase{"AllSet",
                        R"({"reducedMotion": true, "tapToHop": true, "gameSpeed": 70})",
                        {true, true, 70},
                        nullptr},
        AssistsFileCase{"EightyFive", R"({"gameSpeed": 85})", {false, false, 85}, nullptr},
        // A wrong entry costs only itself.
        AssistsFileCase{"MotionNotAFlag",
                        R"({"reducedMotion": "yes", "tapToHop": true})",
                        {false, true, 100},
                        "\"reducedMotion\" is not true or false"},
        AssistsFileCase{"SpeedNotANumber",
                        R"({"gameSpeed": "slow", "reducedMotion": true})",
                        {true, false, 100},
                        "\"gameSpeed\" is not a number"},
        AssistsFileCase{"SpeedNotOffered",
                        R"({"gameSpeed": 72})",
                        {false, false, 70},
                        "no game speed 72; using 70"},
        AssistsFileCase{
            "SpeedAbsurd", R"({"gameSpeed": 1e30})", {false, false, 100}, "no game speed"},
        AssistsFileCase{"Malformed", R"({"gameSpeed": 70,)", {}, nullptr},
        AssistsFileCase{
            "HighContrast", R"({"highContrast": true})", {false, false, 100, true}, nullptr},
        AssistsFileCase{"ContrastNotAFlag",
                        R"({"highContrast": 1, "tapToHop": true})",
                        {false, true, 100, false},
                        "\"highContrast\" is not true or false"},
        // Text size: only the sizes offered; anything else is one line and the normal size.
        AssistsFileCase{"TextLarger", R"({"textSize": 150})", {.textSizePercent = 150}, nullptr},
        AssistsFileCase{"TextNotOffered",
                        R"({"textSize": 140, "tapToHop": true})",
                        {.tapToHop = true},
                        "no text size 140; using 100"},
        AssistsFileCase{"TextNotANumber",
                        R"({"textSize": "big", "gameSpeed": 85})",
                        {.speedPercent = 85},
                        "no text size \"big\"; using 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssistsFile, SavedNextToTheLanguageAndReadBack) {
    // Saved first, so that each SaveAssists below has an entry of another setting to preserve.
    ASSERT_TRUE(ui::SaveLanguage("fr"));
    // The defaults come last: they must overwrite the choices saved before them, and they leave
    // the speed of 100 looked for at the end.
    for (const core::Assists& a : {core::Assists{true, false, 85}, core::Assists{false, true, 70},
                                   core::Assists{false, false, 100, true},
                                   core::Assists{.textSizePercent = 125}, core::Assists{}}) {
        ASSERT_TRUE(ui::SaveAssists(a));
        EXPECT_EQ(ui::LoadAssists(), a);
    }
    EXPECT_EQ(ui::LoadLanguage(), "fr");
    ASSERT_TRUE(ui::SaveLanguage("ru"));
    // Looks at the raw text: saving the language again must keep the assists, and a default value
    // is written out too.
    EXPECT_NE(Read().find("\"gameSpeed\": 100"), std::string::npos) << Read();
}

TEST_F(AssistsFile, WithNoChoiceSavedTheSystemPreferenceDecides) {
    engine::SetSystemMotionSource([] { return std::optional<bool>(true); });
    EXPECT_TRUE(ui::LoadAssists().reducedMotion);
    // The player's own choice wins over the system's.
    Write(R"({"reducedMotion": false})");
    // A saved false counts as a choice; only a missing entry leaves the matter to the system.
    EXPECT_FALSE(ui::LoadAssists().reducedMotion);
}

// The preference changes while the game runs: only what the player left to the system moves,
// and the other assists in force stay as they are.
TEST_F(AssistsFile, AChangeOfTheSystemPreferenceFollowsUnlessThePlayerChose) {
    bool system = false;
    // Captured by reference, so changing the variable later changes what the source answers.
    engine::SetSystemMotionSource([&system] { return std::optional<bool>(system); });
    // Put in force without being saved: there is no file yet, so reduced motion still belongs to
    // the system.
    core::UseAssists({false, true, 85});
    system = true;
    ui::FollowSystemMotion();
    EXPECT_EQ(core::CurrentAssists(), (core::Assists{true, true, 85}));
    EXPECT_TRUE(engine::ReducedMotion());
    system = false;
    ui::FollowSystemMotion();
    EXPECT_FALSE(engine::ReducedMotion());

    Write(R"({"reducedMotion": false})");
    system = true;
    ui::FollowSystemMotion();
    EXPECT_FALSE(engine::ReducedMotion());
    EXPECT_EQ(core::CurrentAssists(), (core::Assists{false, true, 85}));
    // Saving here would turn the system's preference into a choice of the player's and stop later
    // changes from being followed.
    EXPECT_EQ(Read(), R"({"reducedMotion": false})");  // nothing written for it
}

TEST(Assists, SpeedsCycleAndUnknownOnesComeToTheNearest) {
    core::Assists a;
    // One more than the three speeds, so the last step shows the cycle going from 70 back to 100.
    int seen[4];
    for (int& s : seen) {
        s = a.speedPercent;
        a.speedPercent = a.NextSpeed();
    }
    EXPECT_EQ(seen[0], 100);
    EXPECT_EQ(seen[1], 85);
    EXPECT_EQ(seen[2], 70);
    EXPECT_EQ(seen[3], 100);
    EXPECT_EQ(core::Assists::ClampSpeed(0), 70);
    // 90 is 5 away from 85 and 10 away from 100.
    EXPECT_EQ(core::Assists::ClampSpeed(90), 85);
    EXPECT_EQ(core::Assists::ClampSpeed(250), 100);
}

}  // namespace

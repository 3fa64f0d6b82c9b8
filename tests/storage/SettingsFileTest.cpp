/*
 * Checks where the settings file lives, how a file from the old place is taken over, and how
 * damaged contents are handled. The fixture points the home and XDG variables at a scratch folder
 * and lifts the data folder override, so the calls resolve paths as they would for a player. Tests
 * plant a file at the old or new path, go through the language or window calls, then look at the
 * files and at the captured log. Language and window share one JSON file, so several tests make
 * sure that handling one entry leaves the other alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/engine/Log.h"
#include "host/render/WindowMemory.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SettingsFile.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/LogLines.h"
#include "ui/LanguageSetting.h"

namespace {

namespace fs = std::filesystem;

// A player's home of its own: XDG folders in a scratch folder, no data folder override.
class SettingsFileTest : public testing::Test {
  protected:
    // Runs before the test body and changes the environment of the whole process. A variable that
    // was not set gets no entry in saved_, which is how TearDown tells it from one that was set
    // but empty.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            if (const char* v = std::getenv(name)) saved_[name] = v;
        ::setenv("HOME", home_.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        // With no override the folder is worked out from the variables just set. The earlier
        // override is kept for TearDown.
        previous_ = storage::SetDataFolderOverride(std::nullopt);
    }
    void TearDown() override {
        storage::SetDataFolderOverride(previous_);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            // A variable that was absent before is removed again, because setting it to an empty
            // string would not be the same state.
            if (saved_.count(name))
                ::setenv(name, saved_[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    fs::path OldFile() const { return home_ / "data" / "leafhop" / "settings.json"; }
    fs::path NewFile() const { return home_ / "config" / "leafhop" / "settings.json"; }
    // The scratch home starts without these folders, so they are made first. The stream is a
    // temporary and closes at the end of the statement, so the text is on disk before the code
    // under test reads it.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing_support::TempFolder home_;
    std::optional<fs::path> previous_;
    std::map<std::string, std::string> saved_;
};

TEST_F(SettingsFileTest, ThePlayersSettingsLiveInTheConfigFolderAndOthersBesideTheirData) {
    EXPECT_EQ(storage::SettingsPath(), NewFile());
    ::unsetenv("XDG_CONFIG_HOME");
    // HOME still points at the scratch folder, so the fallback to .config stays inside it.
    EXPECT_EQ(storage::SettingsPath(), home_ / ".config" / "leafhop" / "settings.json");
    // --data-dir, a scratch run, a test: never the player's settings.
    storage::SetDataFolderOverride(home_ / "elsewhere");
    EXPECT_EQ(storage::SettingsPath(), home_ / "elsewhere" / "settings.json");
    // The player's own folder named on the command line is still the player's.
    storage::SetDataFolderOverride(home_ / "data" / "leafhop");
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    // The override equals the folder XDG_DATA_HOME leads to, so it counts as the player's own. The
    // config path is expected, not data/leafhop/settings.json.
    EXPECT_EQ(storage::SettingsPath(), NewFile());
}

TEST_F(SettingsFileTest, AnEarlierVersionsFileMovesOverOnceKeepingTheLanguage) {
    Write(OldFile(), R"({"language": "de", "later": 7})");
    engine::LogCapture log;
    // Loading is what triggers the move, so the checks on the old file and the log have to come
    // after it.
    EXPECT_EQ(ui::LoadLanguage(), "de");
    EXPECT_FALSE(fs::exists(OldFile()));
    EXPECT_EQ(testsupport::LinesWith(log, "moved"), 1) << log.text();
    // What this version does not know of goes along too.
    EXPECT_EQ(storage::ReadSettings(false).value("later", 0), 7);
    ASSERT_TRUE(ui::SaveLanguage("fr"));
    EXPECT_EQ(ui::LoadLanguage(), "fr");
    EXPECT_FALSE(fs::exists(OldFile())) << "the save writes the new file only";
}

TEST_F(SettingsFileTest, AnOldFileNeverReplacesTheNewOne) {
    Write(NewFile(), R"({"language": "es"})");
    Write(OldFile(), R"({"language": "de"})");
    // With both files present the new one wins, and the old one is neither merged nor deleted.
    EXPECT_EQ(ui::LoadLanguage(), "es");
    EXPECT_TRUE(fs::exists(OldFile())) << "left alone";
}

TEST_F(SettingsFileTest, AMalformedOldFileMovesAsItIsAndIsToldOfOnce) {
    // The text stops after the colon, so it cannot be parsed. Comparing the moved file byte for
    // byte shows it was not rewritten on the way.
    Write(OldFile(), "{\"language\": ");
    engine::LogCapture log;
    EXPECT_EQ(ui::LoadLanguage(), std::nullopt);
    EXPECT_EQ(Read(NewFile()), "{\"language\": ") << "nothing of it is lost";
    EXPECT_EQ(testsupport::LinesWith(log, "malformed"), 1) << log.text();
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsKeptAsideBeforeANewOneIsWritten) {
    Write(NewFile(), "{\"language\": \"de\", ");
    engine::LogCapture log;
    // The damaged text cannot take a new entry, so saving the window first moves it to
    // ".unreadable" and then starts a new file, from which the window can be read back.
    ASSERT_TRUE(render::RememberWindow({{10, 40, 360, 640}, false}));
    EXPECT_EQ(Read(NewFile().string() + ".unreadable"), "{\"language\": \"de\", ");
    EXPECT_EQ(testsupport::LinesWith(log, ".unreadable"), 1) << log.text();
    EXPECT_TRUE(render::RecallWindow().has_value());
}

TEST_F(SettingsFileTest, TheWindowIsRememberedBesideTheLanguage) {
    ASSERT_TRUE(ui::SaveLanguage("ru"));
    // The leading -40 must come back unchanged, as a negative number there is not an error.
    const render::RememberedWindow w{{-40, 60, 414, 736}, true};
    ASSERT_TRUE(render::RememberWindow(w));
    EXPECT_EQ(render::RecallWindow(), w);
    // Saving the window must add to the file. Writing a new one with only the window in it would
    // lose "ru".
    EXPECT_EQ(ui::LoadLanguage(), "ru");
}

struct MalformedWindow {
    const char* name;
    // Raw JSON text, placed unquoted as the value of "window".
    const char* entry;
};

void PrintTo(const MalformedWindow& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MalformedWindowTest : public SettingsFileTest,
                            public testing::WithParamInterface<MalformedWindow> {};

TEST_P(MalformedWindowTest, CountsAsNoneInOneLineAndKeepsTheRest) {
    // For NotAnObject this gives {"language": "de", "window": [1, 2]}. The file as a whole stays
    // valid JSON, so only the window entry can be at fault and the language must still load.
    Write(NewFile(), std::string(R"({"language": "de", "window": )") + GetParam().entry + "}");
    engine::LogCapture log;
    EXPECT_EQ(render::RecallWindow(), std::nullopt);
    EXPECT_EQ(testsupport::LinesWith(log, "\"window\" is malformed"), 1) << log.text();
    EXPECT_EQ(ui::LoadLanguage(), "de");
}

// Each entry is wrong in one way: not an object, no height, a width of 0, a width beyond
// 2147483647 (the largest 32-bit int), a number given as text, and 1 where true or false is
// needed.
INSTANTIATE_TEST_SUITE_P(
    Settings, MalformedWindowTest,
    testing::Values(
        MalformedWindow{"NotAnObject", "[1, 2]"},
        MalformedWindow{"SizeMissing", R"({"x": 0, "y": 0, "width": 400, "fullscreen": false})"},
        MalformedWindow{"ZeroWide",
                        R"({"x": 0, "y": 0, "width": 0, "height": 700, "fullscreen": false})"},
        MalformedWindow{
            "Huge", R"({"x": 0, "y": 0, "width": 99999999999, "height": 7, "fullscreen": false})"},
        MalformedWindow{"Text",
                        R"({"x": "0", "y": 0, "width": 400, "height": 700, "fullscreen": false})"},
        MalformedWindow{"FullscreenNotYesOrNo",
                        R"({"x": 0, "y": 0, "width": 400, "height": 700, "fullscreen": 1})"}),
    [](const testing::TestParamInfo<MalformedWindow>& info) { return info.param.name; });

}  // namespace

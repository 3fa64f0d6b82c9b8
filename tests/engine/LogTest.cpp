/*
 * Checks which log lines reach stderr, which reach the file and which reach a capture, under
 * different settings. The settings belong to the whole process, so each test configures the log,
 * writes through the free functions, compares captured stderr and the files in its own temporary
 * folder, and the fixture then puts the defaults back. The remaining cases cover rotation by size,
 * a folder that cannot be used, and a capture that takes the place of the console while it lives.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/engine/Log.h"
#include "tests/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not a failure.
std::string ReadLogFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every case leaves the log as a process starts it: console from warnings up, no file.
class LogOutput : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the log is switched away from its file
    // while the folder object still exists.
    void TearDown() override {
        std::string error;
        engine::ConfigureLog({}, error);
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Configure(engine::LogSettings settings) {
        std::string error;
        ASSERT_TRUE(engine::ConfigureLog(settings, error)) << error;
    }
    // One line of each level; what reached stderr.
    static std::string WriteEachLevel() {
        ::testing::internal::CaptureStderr();
        engine::LogDebug("line at debug");
        engine::Log("line at info");
        engine::LogWarning("line at warning");
        engine::LogError("line at error");
        return ::testing::internal::GetCapturedStderr();
    }
    testing_support::TempFolder folder;
};

TEST_F(LogOutput, TheConsoleShowsWarningsAndErrorsAndTellsOnceWhereTheFileIs) {
    engine::LogSettings settings;
    settings.folder = folder.path() / "state";  // made when missing
    Configure(settings);
    const fs::path file = folder.path() / "state" / "leafhop.log";
    EXPECT_EQ(engine::LogFilePath(), file);

    // Two rounds show what is told once and what repeats: the pointer to the file leads the first
    // round only, while the warning and the error come in both. The info and debug lines stay off
    // the console.
    std::string console = WriteEachLevel();
    console += WriteEachLevel();
    EXPECT_EQ(console, "leafhop: the whole log is in " + file.string() +
                           "\n"
                           "warning: line at warning\n"
                           "error: line at error\n"
                           "warning: line at warning\n"
                           "error: line at error\n");

    const std::string written = ReadLogFile(file);
    // The level name is padded so that the text starts in the ninth column: "info" takes four
    // spaces, "error" three and "warning" one. Changing the padding breaks these searches.
    EXPECT_NE(written.find("info    line at info"), std::string::npos) << written;
    EXPECT_NE(written.find("warning line at warning"), std::string::npos) << written;
    EXPECT_NE(written.find("error   line at error"), std::string::npos) << written;
    EXPECT_EQ(written.find("line at debug"), std::string::npos) << written;
}

// One pair of levels with its outcome: shown is the console text once the pointer line is taken
// out, and name becomes the suffix of the test's name.
struct ConsoleCase {
    const char* name;
    engine::LogLevel console;
    engine::LogLevel file;
    const char* shown;
    bool debugInFile;
};

class ConsoleLevels : public LogOutput, public ::testing::WithParamInterface<ConsoleCase> {};

// --quiet, the default and --verbose, as main sets them.
TEST_P(ConsoleLevels, ShowFromTheirLevelUp) {
    const ConsoleCase& c = GetParam();
    engine::LogSettings settings;
    settings.console = c.console;
    settings.file = c.file;
    settings.folder = folder.path();
    Configure(settings);
    std::string console = WriteEachLevel();
    // The pointer to the file comes just before the first warning or error shown.
    const std::string pointer =
        "leafhop: the whole log is in " + engine::LogFilePath().string() + "\n";
    const std::size_t at = console.find(pointer);
    ASSERT_NE(at, std::string::npos) << console;
    // With the pointer cut out, the text that followed it starts at the same offset, so the first
    // warning or error must now be found there. In the verbose case "line at info" and its newline
    // fill 13 characters, so that offset is 13. In the quiet case no warning is found, npos is the
    // largest value, and the minimum picks the error at 0.
    console.erase(at, pointer.size());
    EXPECT_EQ(at, std::min(console.find("warning: "), console.find("error: "))) << console;
    EXPECT_EQ(console, c.shown);
    EXPECT_EQ(ReadLogFile(engine::LogFilePath()).find("line at debug") != std::string::npos,
              c.debugInFile);
    // A level is wanted as soon as one output takes it: in the verbose case the console stops at
    // info, but the file takes debug.
    EXPECT_EQ(engine::LogWanted(engine::LogLevel::Debug), c.debugInFile);
}

INSTANTIATE_TEST_SUITE_P(
    Log, ConsoleLevels,
    ::testing::Values(ConsoleCase{"quiet", engine::LogLevel::Error, engine::LogLevel::Info,
                                  "error: line at error\n", false},
                      ConsoleCase{"normal", engine::LogLevel::Warning, engine::LogLevel::Info,
                                  "warning: line at warning\nerror: line at error\n", false},
                      ConsoleCase{"verbose", engine::LogLevel::Info, engine::LogLevel::Debug,
                                  "line at info\nwarning: line at warning\nerror: line at error\n",
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogOutput, TheFileIsRotatedAndNeverHoldsMoreThanItsCap) {
    engine::LogSettings settings;
    settings.folder = folder.path();
    settings.maxFileBytes = 4096;
    // Counts the rotated files beside the current one, so 2 means three files in all and a total
    // of at most 3 * 4096 = 12288 bytes.
    settings.keptFiles = 2;
    Configure(settings);
    // Each line has at least 32 bytes with its newline, so the loop writes over 32000 bytes, far
    // more than the three files can hold. That forces several rotations and pushes the oldest
    // lines out.
    for (int i = 0; i < 1000; ++i)
        engine::Log("a line of some length, number " + std::to_string(i));

    std::uintmax_t total = 0;
    for (const char* name : {"leafhop.log", "leafhop.1.log", "leafhop.2.log"}) {
        ASSERT_TRUE(fs::exists(folder / name)) << name;
        EXPECT_LE(fs::file_size(folder / name), settings.maxFileBytes) << name;
        total += fs::file_size(folder / name);
    }
    EXPECT_FALSE(fs::exists(folder / "leafhop.3.log"));
    EXPECT_LE(total, 3 * settings.maxFileBytes);
    // The newest line is in the current file, the oldest are gone.
    EXPECT_NE(ReadLogFile(folder / "leafhop.log").find("number 999\n"), std::string::npos);
    EXPECT_EQ(ReadLogFile(folder / "leafhop.2.log").find("number 0\n"), std::string::npos);

    // A later start appends to the capped file rather than starting past the cap.
    Configure(settings);
    engine::Log("after a restart");
    EXPECT_LE(fs::file_size(folder / "leafhop.log"), settings.maxFileBytes);
    EXPECT_FALSE(fs::exists(folder / "leafhop.3.log"));
}

TEST_F(LogOutput, AFileThatCannotBeOpenedLeavesTheConsole) {
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the log is configured. A plain file in the folder's place makes opening fail.
    std::ofstream(folder / "taken") << "a file where the folder should be";
    engine::LogSettings settings;
    settings.folder = folder / "taken";
    std::string error;
    EXPECT_FALSE(engine::ConfigureLog(settings, error));
    EXPECT_NE(error.find((folder / "taken" / "leafhop.log").string()), std::string::npos) << error;
    // After the failure no path is reported, and the console shows its usual levels without a
    // pointer line.
    EXPECT_TRUE(engine::LogFilePath().empty());
    EXPECT_EQ(WriteEachLevel(), "warning: line at warning\nerror: line at error\n");
}

TEST_F(LogOutput, ACaptureSeesEveryLevelAndNothingReachesTheConsole) {
    ::testing::internal::CaptureStderr();
    std::string console;
    {
        // The inner scope ends the capture before stderr is collected, so output from its
        // destructor would be noticed too. While it lives even debug is wanted; afterwards the
        // earlier levels hold again, as the last check shows.
        engine::LogCapture log;
        EXPECT_TRUE(engine::LogWanted(engine::LogLevel::Debug));
        engine::LogDebug("the record");
        engine::LogWarning("a warning");
        engine::LogLevel level{};
        ASSERT_TRUE(log.LevelOf("the record", level));
        EXPECT_EQ(level, engine::LogLevel::Debug);
        ASSERT_TRUE(log.LevelOf("a warning", level));
        EXPECT_EQ(level, engine::LogLevel::Warning);
        EXPECT_FALSE(log.LevelOf("never written", level));
    }
    console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, "");
    EXPECT_FALSE(engine::LogWanted(engine::LogLevel::Debug));
}

}  // namespace

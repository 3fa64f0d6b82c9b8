/*
 * Drives RunSaveTool inside the test process with made-up argument lists, then checks its exit
 * code, both of its streams and the bytes left on disk. The tests expect 0 for work done, 1 for a
 * refusal that leaves the save alone and 2 for a mistake in the arguments. PutSave lays a binary
 * save in a folder of the test's own, Run calls the tool, and Read fetches files back so that they
 * can be compared byte for byte. Run empties both streams first, so a check sees only the latest
 * call. Parameterised suites on the same fixture cover bad imports, usage mistakes, help and
 * restoring by kind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveTool.h"
#include "content/Goals.h"
#include "host/storage/FolderLock.h"
#include "progress/PlayerDataJson.h"
#include "progress/SaveFileCodec.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

using progress::PlayerDataJson;
using progress::SaveFileCodec;

namespace {

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fixture object of its own, so folders and streams are not shared between tests.
// The data folder is not made here: tests that skip PutSave begin without one, and some rely on
// that.
class SaveToolTest : public testing::Test {
  protected:
    // The arguments are taken by value because the tool gets char pointers into these very
    // strings. The program name has to go in before the pointers are taken, since the insert moves
    // the strings. Callers may begin with "save" or directly with a command such as "import"; the
    // tests expect both to work.
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "leafhop");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // A test may call Run several times, and without this the text of an earlier call could
        // satisfy a later check.
        out_.str("");
        err_.str("");
        return RunSaveTool(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string Data() const { return (temp_ / "data").string(); }
    std::filesystem::path Save() const { return temp_ / "data" / "data.fr"; }
    // Makes the data folder when needed and replaces any save already there. The stream is a
    // temporary, so the file is flushed and closed when the statement ends and the next read sees
    // all of it.
    void PutSave(const progress::PlayerData& record) {
        std::filesystem::create_directories(temp_ / "data");
        const auto bytes = SaveFileCodec::Encode(record);
        std::ofstream(Save(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    testing_support::TempFolder temp_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace

TEST_F(SaveToolTest, ShowPrintsTheRecordAsItsCloudText) {
    PutSave(samples::NonAscii());
    // The bytes are kept from before the call to prove that showing a save does not rewrite it.
    const std::string before = Read(Save());
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 0) << err_.str();
    EXPECT_EQ(out_.str(), PlayerDataJson::ToJson(samples::NonAscii()) + "\n");
    EXPECT_EQ(Read(Save()), before);
}

TEST_F(SaveToolTest, ImportWritesASaveThatShowGivesBack) {
    const std::string text = PlayerDataJson::ToJson(samples::Typical());
    std::ofstream(temp_ / "in.json") << text;
    // No save was put down first, so the import also has to make the data folder. ASSERT stops the
    // test here, as the checks below need the written file.
    ASSERT_EQ(Run({"save", "import", (temp_ / "in.json").string(), "--data-dir", Data()}), 0)
        << err_.str();
    const std::string saved = Read(Save());
    // Decoding the file directly checks the import without leaning on the tool's own show command,
    // which is tried afterwards.
    const auto decoded =
        SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end()));
    ASSERT_EQ(decoded.status, SaveFileCodec::Status::Ok) << decoded.error;
    EXPECT_EQ(*decoded.record, samples::Typical());
    EXPECT_EQ(Run({"show", "--data-dir", Data()}), 0);
    EXPECT_EQ(out_.str(), text + "\n");
}

TEST_F(SaveToolTest, ShowRefusesAMissingOrDamagedSaveAndLeavesIt) {
    // With no data folder at all, show must fail without making one as a side effect.
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("no save file at"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data"));

    std::filesystem::create_directories(temp_ / "data");
    std::ofstream(Save()) << "damaged";
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("holds no readable record"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), "damaged");
    // Showing is read-only even for a damaged file: it must not be moved aside to the name under
    // which list reports unreadable copies.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / "data.fr.unreadable"));
}

// One import that must be refused. The name also becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores. The message is a piece of the expected error
// text, not the whole of it.
struct BadImport {
    const char* name;
    std::string json;  // empty: no such file
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadImport. It prints the name alone because the JSON of some cases is huge.
void PrintTo(const BadImport& b, std::ostream* os) {
    *os << b.name;
}

std::string WithStars(std::int32_t stars) {
    progress::PlayerData record = samples::Typical();
    record.stars = stars;
    return PlayerDataJson::ToJson(record);
}

// Starts from a good record and lets the caller spoil it, so that the refusal can be traced to
// that one change. The parameter is a plain function pointer, so only lambdas without captures can
// be passed.
std::string Damaged(void (*damage)(progress::PlayerData&)) {
    progress::PlayerData record = samples::Typical();
    damage(record);
    return PlayerDataJson::ToJson(record);
}

// Cuts from the first "type" key up to and including the next comma, so {"type":3,"n":1} would
// become {"n":1} and stay valid JSON. This needs another member to follow the type in its object.
std::string WithoutQuestType() {
    std::string text = PlayerDataJson::ToJson(samples::Typical());
    const std::size_t at = text.find("\"type\":");
    const std::size_t end = text.find(',', at);
    return text.erase(at, end - at + 1);
}

// Fine as text, but its save is more than the game reads.
std::string ManyEmptyMapNames() {
    // The list begins with one empty name and the loop adds 299,999 more, making 300,000 names in
    // about 900 KB of text. That must stay within PlayerDataJson::kMaxTextBytes, or the import
    // would be refused for its text and not for its save.
    std::string text = PlayerDataJson::ToJson(samples::Typical());
    std::string maps = "\"maps\":[\"\"";
    for (int i = 1; i < 300000; ++i) maps += ",\"\"";
    const std::size_t at = text.find("\"maps\":[");
    const std::size_t end = text.find(']', at);
    // The old closing bracket is not part of the replaced range, so it closes the new list. That
    // is why the new text has no bracket at its end.
    text.replace(at, end - at, maps);
    return text;
}

// A fixture class of its own is needed because GoogleTest does not allow TEST_F and TEST_P under
// one suite name. SaveToolTest supplies the test base and WithParamInterface only adds GetParam.
class SaveToolRefusesImport : public SaveToolTest, public testing::WithParamInterface<BadImport> {};

TEST_P(SaveToolRefusesImport, AndTheSaveIsUnchanged) {
    // A good save is in place first, so a refused import has something it could have spoiled.
    PutSave(samples::Typical());
    const std::string before = Read(Save());
    const auto file = temp_ / "in.json";
    // The case with empty text leaves the file out, which is how a missing input is tested.
    if (!GetParam().json.empty()) std::ofstream(file) << GetParam().json;
    EXPECT_EQ(Run({"save", "import", file.string(), "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("the save is unchanged"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), before);
}

// The cases go from input that cannot be read, through text of the wrong shape, to well-formed
// records with values the game would repair. Import refuses those last ones, and its message shows
// the repair: a daysInRow of 7 is reported as 7 -> 6 and one of 0 as 0 -> 1. The text one byte
// over the limit expects "cannot read", like the missing file, and not the parse error that
// "stars: 5" gets.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SaveToolRefusesImport,
    testing::Values(
        BadImport{"MissingFile", "", "cannot read"},
        BadImport{"NotJson", "stars: 5", "is not a saved record"},
        BadImport{"WrongKind", R"({"stars":"lots"})", "stars must be a 32-bit integer"},
        BadImport{"UnknownMember", R"({"stras":5})",
                  "has members a saved record does not have: stras"},
        BadImport{"TooLarge", std::string(PlayerDataJson::kMaxTextBytes + 1, ' '), "cannot read"},
        BadImport{"Empty", "{}", "lacks members a saved record has: score stars"},
        BadImport{"NoQuestType", WithoutQuestType(), "quests[0].type"},
        BadImport{"NegativeCoins", WithStars(-5), "stars balance is negative"},
        BadImport{"NegativeDiamonds", Damaged([](progress::PlayerData& p) { p.diamonds = -1; }),
                  "the game would repair it: diamonds balance is negative (-1 -> 0)"},
        BadImport{"HighestEnergy", Damaged([](progress::PlayerData& p) { p.energy = INT32_MAX; }),
                  "energy balance is above 20"},
        BadImport{"GoalPastTheChain",
                  Damaged([](progress::PlayerData& p) { p.currentGoal = 99999; }),
                  "currentGoal is past the goal chain"},
        BadImport{"NegativeGoal", Damaged([](progress::PlayerData& p) { p.currentGoal = -1; }),
                  "currentGoal is negative (-1 -> 0)"},
        BadImport{"StreakOfZero", Damaged([](progress::PlayerData& p) { p.daysInRow = 0; }),
                  "daysInRow is below the first day (0 -> 1)"},
        BadImport{"StreakOfSeven", Damaged([](progress::PlayerData& p) { p.daysInRow = 7; }),
                  "daysInRow is past the last day (7 -> 6)"},
        BadImport{"UnknownSkin", Damaged([](progress::PlayerData& p) {
                      // The skin is added to the owned ones as well as chosen, so the record
                      // agrees with itself and the unknown name is the only thing left to object
                      // to. The sample must have its skin list set for this.
                      p.availableSkins->skins->push_back("skin99");
                      p.currentSkin = "skin99";
                  }),
                  "currentSkin is unknown (\"skin99\" -> \"skin1\")"},
        BadImport{"ASaveTheGameWouldRefuse", ManyEmptyMapNames(), "the game reads"}),
    [](const testing::TestParamInfo<BadImport>& info) { return std::string(info.param.name); });

TEST_F(SaveToolTest, AnImportThatCannotBeWrittenIsReported) {
    std::ofstream(temp_ / "in.json") << PlayerDataJson::ToJson(samples::Typical());
    // A regular file stands where the data folder should be, so no folder can be made or used
    // there.
    std::ofstream(temp_ / "file") << "x";
    EXPECT_EQ(
        Run({"import", (temp_ / "in.json").string(), "--data-dir", (temp_ / "file").string()}), 1);
    EXPECT_NE(err_.str().find("cannot use the data folder"), std::string::npos) << err_.str();
}

class SaveToolUsage : public SaveToolTest,
                      public testing::WithParamInterface<std::vector<std::string>> {};

// Exit code 2 sets a mistyped command apart from a refusal, which gives 1. The usage goes to the
// error stream, and the output stays empty so that a script reading it gets nothing by mistake.
TEST_P(SaveToolUsage, MistakesShowTheUsage) {
    EXPECT_EQ(Run(GetParam()), 2);
    EXPECT_NE(err_.str().find("usage: leafhop save show"), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
}

// An option may not be repeated, in either spelling, nor have an empty or absent value. After "--"
// the word --data-dir counts as a command, and there is none of that name. Asking for help does
// not excuse an unknown command such as bogus, and --help takes no value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SaveToolUsage,
    testing::Values(std::vector<std::string>{"save"},
                    std::vector<std::string>{"save", "list", "extra"},
                    std::vector<std::string>{"save", "restore"},
                    std::vector<std::string>{"save", "show", "--cloud-dir", "c"},
                    std::vector<std::string>{"save", "import"},
                    std::vector<std::string>{"save", "show", "extra"},
                    std::vector<std::string>{"save", "show", "--data-dir"},
                    std::vector<std::string>{"save", "show", "--verbose"},
                    std::vector<std::string>{"save", "show", "--data-dir", "a", "--data-dir", "b"},
                    std::vector<std::string>{"save", "show", "--data-dir="},
                    std::vector<std::string>{"save", "show", "-x"},
                    std::vector<std::string>{"save", "show", "--data-dir=a", "--data-dir=b"},
                    std::vector<std::string>{"save", "bogus", "--help"},
                    std::vector<std::string>{"save", "--", "--data-dir", "a"},
                    std::vector<std::string>{"save", "show", "--help=1"}));

// A call for help and a piece of the text it must print on the output stream.
struct HelpCase {
    std::vector<std::string> args;
    const char* says;
};

// These cases have no name, so a failure is told apart by its arguments.
void PrintTo(const HelpCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << " ";
}

class SaveToolHelp : public SaveToolTest, public testing::WithParamInterface<HelpCase> {};

// Help is asked for, not a mistake: on the output, exit code 0, whatever the command lacks yet,
// and nothing read or written.
TEST_P(SaveToolHelp, TellsHowTheToolOrACommandGoes) {
    EXPECT_EQ(Run(GetParam().args), 0) << err_.str();
    EXPECT_NE(out_.str().find(GetParam().says), std::string::npos) << out_.str();
    // Each help text, for the whole tool or for one command, has to mention the data folder
    // option.
    EXPECT_NE(out_.str().find("--data-dir DIR"), std::string::npos) << out_.str();
    EXPECT_TRUE(err_.str().empty()) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data"));
}

// Help wins over the number of words: restore gets it with no copy named and also with two, though
// either would otherwise be a poor command. The command itself must still be a known one.
INSTANTIATE_TEST_SUITE_P(
    Commands, SaveToolHelp,
    testing::Values(HelpCase{{"save", "--help"}, "save COMMAND --help tells what a command does"},
                    HelpCase{{"save", "-h"}, "usage: leafhop save show"},
                    HelpCase{{"save", "show", "--help"}, "Prints the save"},
                    HelpCase{{"save", "list", "-h"}, "Lists the save and every copy"},
                    HelpCase{{"save", "import", "--help"}, "Writes a save from a record"},
                    HelpCase{{"save", "restore", "--help"}, "a kind as save list prints it"},
                    HelpCase{{"save", "restore", "a", "b", "-h"}, "Puts a kept copy back"}));

// --name=value, options before the command, and "--" before a word that looks like an option.
TEST_F(SaveToolTest, TakesTheGnuForms) {
    PutSave(samples::Typical());
    const std::string json = PlayerDataJson::ToJson(samples::Typical()) + "\n";
    ASSERT_EQ(Run({"save", "--data-dir=" + Data(), "show"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), json);
    // --data is a shortened --data-dir, accepted as GNU long options accept an unambiguous prefix.
    // A new option beginning with the same letters could make it ambiguous.
    ASSERT_EQ(Run({"save", "--data", Data(), "--", "show"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), json);
    std::ofstream(temp_ / "-in.json") << PlayerDataJson::ToJson(samples::FreshInstall());
    const std::filesystem::path was = std::filesystem::current_path();
    // The file has to be given as a bare name for its leading dash to look like an option, so the
    // tool must run from the folder that holds it.
    std::filesystem::current_path(temp_.path());
    const int imported = Run({"save", "import", "--data-dir", Data(), "--", "-in.json"});
    // The working directory belongs to the whole process. It is put back before the ASSERT, which
    // returns at once on failure and would leave later tests in the scratch folder.
    std::filesystem::current_path(was);
    ASSERT_EQ(imported, 0) << err_.str();
    const std::string saved = Read(Save());
    // The record is an optional, and an empty one does not equal a value, so a save that fails to
    // decode fails here too.
    EXPECT_EQ(SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end())).record,
              samples::FreshInstall());
}

// A kind to restore and what must come of it. The name is both the argument given to the tool and
// the test's name.
struct KindCase {
    const char* name;
    int code;
    const char* says;  // in the output when it is restored, else in the message
    int restoredBest;  // the save's best score after
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveToolRestoresByKind : public SaveToolTest, public testing::WithParamInterface<KindCase> {};

// A kind, as save list prints it, names its copy while only one copy is of that kind; else the
// message says what to name, and the save is as it was.
TEST_P(SaveToolRestoresByKind, WhenOneCopyIsOfThatKind) {
    // Different best scores show which copy ended up as the save: 31 for the backup, 88 for the
    // conflict copy and 57 for the current save.
    progress::PlayerData backup = samples::Typical();
    backup.bestScore = 31;
    progress::PlayerData theirs = samples::Typical();
    theirs.bestScore = 88;
    PutSave(backup);
    // PutSave writes only to the save's own path, so the backup is written there first and
    // renamed. The current save must come after the rename, or it would be the file moved away.
    std::filesystem::rename(Save(), temp_ / "data" / "data.fr.bak");
    PutSave(samples::Typical());
    std::ofstream(temp_ / "data" / "data.fr.unreadable") << "damaged";
    // A second unreadable copy makes that kind ambiguous, while backup and conflict each have a
    // single copy.
    std::ofstream(temp_ / "data" / "data.fr.unreadable.2") << "damaged too";
    std::filesystem::create_directories(temp_ / "data" / "cloud");
    std::ofstream(temp_ / "data" / "cloud" / "playerData.conflict-20261224-060217Z")
        << PlayerDataJson::ToJson(theirs);
    // A file of that name where the tool runs is not what the kind names.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(temp_.path());
    // A decoy with a valid record: if the tool took the kind for a relative path, it would restore
    // this fresh record and the best score would give it away.
    std::ofstream(GetParam().name) << PlayerDataJson::ToJson(samples::FreshInstall());
    const int code = Run({"restore", GetParam().name, "--data-dir", Data()});
    std::filesystem::current_path(was);
    EXPECT_EQ(code, GetParam().code) << err_.str();
    // Success is told on the output and a refusal on the error stream, so the exit code decides
    // where to look.
    EXPECT_NE((code == 0 ? out_ : err_).str().find(GetParam().says), std::string::npos)
        << out_.str() << err_.str();
    const std::string saved = Read(Save());
    const auto record =
        SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end())).record;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bestScore, GetParam().restoredBest);
}

// The refused cases expect 57, the best score of the untouched save. They cover a kind with two
// copies, kinds with none, and the save itself, which cannot be restored onto itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveToolRestoresByKind,
    testing::Values(
        KindCase{"backup", 0, "restored ", 31},
        KindCase{"conflict", 0, "playerData.conflict-20261224-060217Z to", 88},
        KindCase{"unreadable", 1,
                 "2 copies are unreadable, name one: data.fr.unreadable, data.fr.unreadable.2; "
                 "the save is unchanged",
                 57},
        KindCase{"cloud", 1, "there is no cloud copy in", 57},
        KindCase{"repaired", 1, "there is no repaired copy", 57},
        KindCase{"save", 1, "is the save itself", 57}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(SaveToolTest, ImportKeepsTheSaveItReplacesAsABackup) {
    PutSave(samples::Typical());
    const std::string before = Read(Save());
    std::ofstream(temp_ / "in.json") << PlayerDataJson::ToJson(samples::FreshInstall());
    ASSERT_EQ(Run({"import", (temp_ / "in.json").string(), "--data-dir", Data()}), 0) << err_.str();
    EXPECT_EQ(Read(temp_ / "data" / "data.fr.bak"), before);
    // Importing the same file again moves the first import into the backup, in place of the older
    // save. Backup and save then hold the same record and must match byte for byte, which shows
    // that one backup is kept and not the oldest.
    ASSERT_EQ(Run({"import", (temp_ / "in.json").string(), "--data-dir", Data()}), 0);
    EXPECT_EQ(Read(temp_ / "data" / "data.fr.bak"), Read(Save()));
}

TEST_F(SaveToolTest, ImportAndRestoreRefuseWhileTheGameHoldsTheFolder) {
    PutSave(samples::Typical());
    const std::string before = Read(Save());
    std::ofstream(temp_ / "in.json") << PlayerDataJson::ToJson(samples::FreshInstall());
    std::string error;
    // The lock plays the part of a running game. It must stay in scope to the end of the test,
    // since both commands are meant to meet it.
    const auto game = storage::FolderLock::Take(temp_ / "data", error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(Run({"import", (temp_ / "in.json").string(), "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("the data folder " + Data() + " is in use"), std::string::npos)
        << err_.str();
    // The file named holds a good record, so the folder being in use is the reason left for
    // refusing.
    EXPECT_EQ(Run({"restore", (temp_ / "in.json").string(), "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("is in use"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), before);
}

// Every kept copy, where the game keeps them, with what a player recognises it by.
TEST_F(SaveToolTest, ListShowsTheSaveAndEveryKeptCopy) {
    // Scores and stars differ between the copies so that a row filled from the wrong file shows
    // up.
    progress::PlayerData older = samples::Typical();
    older.bestScore = 31;
    older.stars = 400;
    progress::PlayerData theirs = samples::Typical();
    theirs.bestScore = 88;
    PutSave(older);
    std::filesystem::rename(Save(), temp_ / "data" / "data.fr.bak");
    PutSave(samples::Typical());
    std::ofstream(temp_ / "data" / "data.fr.unreadable") << "damaged";
    std::filesystem::create_directories(temp_ / "data" / "cloud");
    std::ofstream(temp_ / "data" / "cloud" / "playerData")
        << PlayerDataJson::ToJson(samples::Typical());
    std::ofstream(temp_ / "data" / "cloud" / "playerData.conflict-20261224-060217Z")
        << PlayerDataJson::ToJson(theirs);
    // A file in the cloud folder that is none of the game's copies must be left out of the list.
    std::ofstream(temp_ / "data" / "cloud" / "unrelated") << "x";

    ASSERT_EQ(Run({"list", "--data-dir", Data()}), 0) << err_.str();
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One heading line and five copies. The unrelated file would make it seven lines. This is an
    // ASSERT because the checks below index into the lines.
    ASSERT_EQ(lines.size(), 6u) << out_.str();
    // The first three columns have no spaces, so splitting on blanks is enough for kind, best
    // score and coins, the last being the record's stars. The file name is searched for in the
    // whole line because the date before or after it contains spaces itself.
    const auto row = [&](std::size_t i, const char* kind, const std::string& best,
                         const std::string& coins, const std::string& file) {
        std::istringstream words(lines[i]);
        std::string k, b, c;
        words >> k >> b >> c;
        EXPECT_EQ(k, kind) << lines[i];
        EXPECT_EQ(b, best) << lines[i];
        EXPECT_EQ(c, coins) << lines[i];
        EXPECT_NE(lines[i].find(file), std::string::npos) << lines[i];
    };
    row(1, "save", "57", "1240", "data.fr");
    row(2, "backup", "31", "400", "data.fr.bak");
    // A copy that cannot be decoded is still listed, with dashes for the numbers it cannot give.
    row(3, "unreadable", "-", "-", "data.fr.unreadable");
    row(4, "cloud", "57", "1240", "cloud/playerData");
    row(5, "conflict", "88", "1240", "playerData.conflict-20261224-060217Z");
    // The save was written a moment ago, yet a fixed time is expected, so the time has to come
    // from the record and not from the file.
    EXPECT_NE(lines[1].find("2024-06-10 06:23 UTC"), std::string::npos) << lines[1];
}

TEST_F(SaveToolTest, RestorePutsACopyBackAndKeepsTheCurrentSave) {
    progress::PlayerData theirs = samples::Typical();
    theirs.bestScore = 88;
    PutSave(samples::Typical());
    const std::string current = Read(Save());
    std::filesystem::create_directories(temp_ / "data" / "cloud");
    std::ofstream(temp_ / "data" / "cloud" / "playerData.conflict-20261224-060217Z")
        << PlayerDataJson::ToJson(theirs);
    // The copy is given by its bare file name, and the tool has to find it in the cloud folder
    // under the data folder.
    ASSERT_EQ(Run({"restore", "playerData.conflict-20261224-060217Z", "--data-dir", Data()}), 0)
        << err_.str();
    EXPECT_EQ(Read(temp_ / "data" / "data.fr.bak"), current);
    const std::string saved = Read(Save());
    EXPECT_EQ(SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end())).record,
              theirs);

    // And back again from the backup, in the save's own form.
    ASSERT_EQ(Run({"restore", "data.fr.bak", "--data-dir", Data()}), 0) << err_.str();
    // The source here is the very file a restore uses for its backup. Were the current save put
    // there before the copy was read, the copy would be lost and this comparison would fail.
    EXPECT_EQ(Read(Save()), current);
}

TEST_F(SaveToolTest, RestoreRefusesWhatHoldsNoRecord) {
    PutSave(samples::Typical());
    const std::string before = Read(Save());
    std::ofstream(temp_ / "data" / "data.fr.unreadable") << "damaged";
    EXPECT_EQ(Run({"restore", "data.fr.unreadable", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("holds no readable record"), std::string::npos) << err_.str();
    EXPECT_EQ(Run({"restore", "data.fr", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("is the save itself"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), before);
    // A refused restore must not make a backup either, because that could push out a good one.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / "data.fr.bak"));
}

// A kept copy is the player's own: put back as the game would load it, each repair said, the copy
// itself left as it is.
TEST_F(SaveToolTest, RestoreRepairsACopyTheGameWouldRepair) {
    PutSave(samples::Typical());
    // Two faults at once show that the repairs are reported together, joined by a semicolon.
    // Import refuses records with these same values.
    progress::PlayerData damaged = samples::Typical();
    damaged.diamonds = -1;
    damaged.currentGoal = 99999;
    std::filesystem::create_directories(temp_ / "data" / "cloud");
    const std::string copy = PlayerDataJson::ToJson(damaged);
    std::ofstream(temp_ / "data" / "cloud" / "playerData.repaired") << copy;
    ASSERT_EQ(Run({"restore", "playerData.repaired", "--data-dir", Data()}), 0) << err_.str();
    EXPECT_NE(out_.str().find("repaired on the way: diamonds balance is negative (-1 -> 0); "
                              "currentGoal is past the goal chain"),
              std::string::npos)
        << out_.str();
    const std::string saved = Read(Save());
    const auto restored =
        SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end())).record;
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->diamonds, 0);
    // The goal 99999 is brought back to the length of the chain, one past its last index, so that
    // value is itself allowed. Taking the length from the content keeps the test right when goals
    // are added.
    EXPECT_EQ(restored->currentGoal, static_cast<std::int32_t>(content::GoalChain().size()));
    EXPECT_EQ(restored->stars, damaged.stars);
    EXPECT_EQ(Read(temp_ / "data" / "cloud" / "playerData.repaired"), copy);
}

TEST_F(SaveToolTest, ListShowsTheOriginalsOfRepairedRecords) {
    PutSave(samples::Typical());
    std::filesystem::rename(Save(), temp_ / "data" / "data.fr.repaired");
    PutSave(samples::Typical());
    std::filesystem::create_directories(temp_ / "data" / "cloud");
    // An empty object lacks the members a record needs, but the copy must still get a row.
    std::ofstream(temp_ / "data" / "cloud" / "playerData.repaired") << "{}";
    ASSERT_EQ(Run({"list", "--data-dir", Data()}), 0) << err_.str();
    std::vector<std::string> repaired;
    std::istringstream in(out_.str());
    // rfind with position 0 can match only at the start of the line, so this keeps the rows whose
    // kind is "repaired" and not those that merely have it in a file name.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("repaired ", 0) == 0) repaired.push_back(line);
    ASSERT_EQ(repaired.size(), 2u) << out_.str();
    // The blanks around the number make it match a whole column and not part of a longer number.
    // The copy beside the save is expected before the one in the cloud folder.
    EXPECT_NE(repaired[0].find(" 1240 "), std::string::npos) << repaired[0];
    EXPECT_NE(repaired[0].find("data.fr.repaired"), std::string::npos) << repaired[0];
    EXPECT_NE(repaired[1].find("cloud/playerData.repaired"), std::string::npos) << repaired[1];
}

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SaveTool.h"
#include "progress/PlayerDataJson.h"
#include "progress/SaveFileCodec.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

using progress::PlayerDataJson;
using progress::SaveFileCodec;

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SaveToolTest : public testing::Test {
  protected:
    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "leafhop");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        out_.str("");
        err_.str("");
        return RunSaveTool(static_cast<int>(argv.size()), argv.data(), out_, err_);
    }
    std::string Data() const { return (temp_ / "data").string(); }
    std::filesystem::path Save() const { return temp_ / "data" / "data.fr"; }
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
    const std::string before = Read(Save());
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 0) << err_.str();
    EXPECT_EQ(out_.str(), PlayerDataJson::ToJson(samples::NonAscii()) + "\n");
    EXPECT_EQ(Read(Save()), before);
}

TEST_F(SaveToolTest, ImportWritesASaveThatShowGivesBack) {
    const std::string text = PlayerDataJson::ToJson(samples::Typical());
    std::ofstream(temp_ / "in.json") << text;
    ASSERT_EQ(Run({"save", "import", (temp_ / "in.json").string(), "--data-dir", Data()}), 0)
        << err_.str();
    const std::string saved = Read(Save());
    const auto decoded =
        SaveFileCodec::Decode(std::vector<std::uint8_t>(saved.begin(), saved.end()));
    ASSERT_EQ(decoded.status, SaveFileCodec::Status::Ok) << decoded.error;
    EXPECT_EQ(*decoded.record, samples::Typical());
    EXPECT_EQ(Run({"show", "--data-dir", Data()}), 0);
    EXPECT_EQ(out_.str(), text + "\n");
}

TEST_F(SaveToolTest, ShowRefusesAMissingOrDamagedSaveAndLeavesIt) {
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("no save file at"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data"));

    std::filesystem::create_directories(temp_ / "data");
    std::ofstream(Save()) << "damaged";
    EXPECT_EQ(Run({"save", "show", "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find("holds no readable record"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), "damaged");
    EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / "data.fr.unreadable"));
}

struct BadImport {
    const char* name;
    std::string json;  // empty: no such file
    const char* message;
};

void PrintTo(const BadImport& b, std::ostream* os) {
    *os << b.name;
}

class SaveToolRefusesImport : public SaveToolTest, public testing::WithParamInterface<BadImport> {};

TEST_P(SaveToolRefusesImport, AndTheSaveIsUnchanged) {
    PutSave(samples::Typical());
    const std::string before = Read(Save());
    const auto file = temp_ / "in.json";
    if (!GetParam().json.empty()) std::ofstream(file) << GetParam().json;
    EXPECT_EQ(Run({"save", "import", file.string(), "--data-dir", Data()}), 1);
    EXPECT_NE(err_.str().find(GetParam().message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("the save is unchanged"), std::string::npos) << err_.str();
    EXPECT_EQ(Read(Save()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SaveToolRefusesImport,
    testing::Values(BadImport{"MissingFile", "", "cannot read"},
                    BadImport{"NotJson", "stars: 5", "is not a saved record"},
                    BadImport{"WrongKind", R"({"stars":"lots"})", "stars must be a 32-bit integer"},
                    BadImport{"UnknownMember", R"({"stras":5})",
                              "has members a saved record does not have: stras"},
                    BadImport{"TooLarge", std::string(PlayerDataJson::kMaxTextBytes + 1, ' '),
                              "cannot read"}),
    [](const testing::TestParamInfo<BadImport>& info) { return std::string(info.param.name); });

TEST_F(SaveToolTest, AnImportThatCannotBeWrittenIsReported) {
    std::ofstream(temp_ / "in.json") << "{}";
    std::ofstream(temp_ / "file") << "x";
    EXPECT_EQ(
        Run({"import", (temp_ / "in.json").string(), "--data-dir", (temp_ / "file").string()}), 1);
    EXPECT_NE(err_.str().find("cannot create folder"), std::string::npos) << err_.str();
}

class SaveToolUsage : public SaveToolTest,
                      public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SaveToolUsage, MistakesShowTheUsage) {
    EXPECT_EQ(Run(GetParam()), 2);
    EXPECT_NE(err_.str().find("usage: leafhop save show"), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, SaveToolUsage,
                         testing::Values(std::vector<std::string>{"save"},
                                         std::vector<std::string>{"save", "list"},
                                         std::vector<std::string>{"save", "import"},
                                         std::vector<std::string>{"save", "show", "extra"},
                                         std::vector<std::string>{"save", "show", "--data-dir"},
                                         std::vector<std::string>{"save", "show", "--verbose"},
                                         std::vector<std::string>{"save", "show", "--data-dir", "a",
                                                                  "--data-dir", "b"}));

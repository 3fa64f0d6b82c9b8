#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/storage/TempFolder.h"
#include "tests/support/GameProgram.h"

namespace {

struct CloudFolderCase {
    const char* name;
    std::vector<std::string> args;  // "{file}" is a file, "{scratch}" an empty folder
    int code;
    const char* says;  // in the one line a refused start prints; empty when it is not refused
};

void PrintTo(const CloudFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class CloudFolderOptionTest : public testing::TestWithParam<CloudFolderCase> {};

// A cloud folder that names a file (or lies inside one) cannot take a single save: the start
// is refused at once, like an empty name, instead of playing on and failing at every save.
TEST_P(CloudFolderOptionTest, IsRefusedAtStartWhenItCannotBeAFolder) {
    testing_support::TempFolder temp;
    std::ofstream(temp / "notes.txt") << "not a folder\n";
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (const auto at = a.find("{file}"); at != std::string::npos)
            a.replace(at, 6, (temp / "notes.txt").string());
        if (const auto at = a.find("{scratch}"); at != std::string::npos)
            a.replace(at, 9, temp.path().string());
        args.push_back(a);
    }
    const std::vector<std::string> environment{
        "PATH=/usr/bin:/bin",
        "HOME=" + (temp / "home").string(),
        "XDG_DATA_HOME=" + (temp / "home" / "data").string(),
        "XDG_STATE_HOME=" + (temp / "home" / "state").string(),
        "XDG_CACHE_HOME=" + (temp / "home" / "cache").string(),
    };
    const testsupport::ProgramResult run =
        testsupport::RunGame(args, environment, temp / "out.txt");
    EXPECT_EQ(run.code, GetParam().code) << run.output;
    if (*GetParam().says == '\0') return;
    // The reason comes first, in one line (the save tool then shows its usage).
    EXPECT_NE(run.output.substr(0, run.output.find('\n')).find(GetParam().says), std::string::npos)
        << run.output;
    if (args.front() != "save") {
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "data")) << "refused before anything is written";
    EXPECT_FALSE(std::filesystem::exists(temp / "home"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, CloudFolderOptionTest,
    testing::Values(
        CloudFolderCase{"AnEmptyName",
                        {"--headless", "--data-dir", "{scratch}/data", "--cloud-dir", ""},
                        2,
                        "--cloud-dir needs a non-empty path"},
        CloudFolderCase{"AFile",
                        {"--headless", "--data-dir", "{scratch}/data", "--cloud-dir", "{file}"},
                        2,
                        "is a file, not a folder"},
        CloudFolderCase{
            "APathInsideAFile",
            {"--headless", "--data-dir", "{scratch}/data", "--cloud-dir", "{file}/cloud"},
            2,
            "lies inside the file"},
        CloudFolderCase{"AFileForTheBot",
                        {"--autoplay", "--phases", "1", "--data-dir", "{scratch}/data",
                         "--cloud-dir", "{file}"},
                        2,
                        "is a file, not a folder"},
        CloudFolderCase{"AFileForTheWindow",
                        {"--data-dir", "{scratch}/data", "--cloud-dir", "{file}"},
                        2,
                        "is a file, not a folder"},
        CloudFolderCase{"AFileForTheSaveTool",
                        {"save", "list", "--data-dir", "{scratch}/data", "--cloud-dir", "{file}"},
                        2,
                        "is a file, not a folder"},
        // A folder not made yet is made at the first save.
        CloudFolderCase{"AFolderToBeMade",
                        {"--headless", "--frames", "1", "--data-dir", "{scratch}/data",
                         "--cloud-dir", "{scratch}/new/cloud"},
                        0,
                        ""}),
    [](const testing::TestParamInfo<CloudFolderCase>& info) { return info.param.name; });

}  // namespace

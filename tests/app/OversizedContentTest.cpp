#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/storage/ContentFile.h"
#include "tests/peer/PeerProcess.h"
#include "tests/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One content file padded past the bound of its kind, and what else the run needs to read it.
struct OversizedCase {
    const char* name;
    const char* file;  // under the content folder
    std::size_t limit;
    std::vector<std::string> args;
};
void PrintTo(const OversizedCase& c, std::ostream* os) {
    *os << c.file;
}

// The real program, started from a scratch install: its content is a copy of the game's, in
// the folder an installed program looks beside itself, with one file changed.
class OversizedContent : public ::testing::TestWithParam<OversizedCase> {
  protected:
    fs::path Install(const std::string& as) {
        const fs::path root = temp_ / as;
        fs::create_directories(root / "bin");
        const fs::path content = (root / "bin" / LEAFHOP_INSTALLED_CONTENT).lexically_normal();
        for (const char* folder : {"ads", "art", "data", "locales", "panels", "sounds"}) {
            fs::create_directories(content / folder);
            fs::copy(fs::path(LEAFHOP_CONTENT_DIR) / folder, content / folder,
                     fs::copy_options::recursive);
        }
        std::error_code ec;
        fs::create_hard_link(LEAFHOP_PROGRAM, root / "bin" / "leafhop", ec);
        if (ec) fs::copy_file(LEAFHOP_PROGRAM, root / "bin" / "leafhop");
        return root;
    }
    // Runs the installed program headless; its output (both streams) in `out`.
    int Run(const fs::path& root, std::string& out) {
        std::vector<std::string> args = {(root / "bin" / "leafhop").string(), "--headless",
                                         "--data-dir", (root / "save").string()};
        args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
        std::string err;
        const int code = peer::Run(args, err, root / "out.txt");
        out = peer::ReadText(root / "out.txt") + err;
        return code;
    }
    static std::string Summary(const std::string& out) {
        const std::size_t at = out.find("leafhop headless:");
        return at == std::string::npos
                   ? ""
                   : out.substr(at, out.find('\n', out.find("fingerprint", at)) - at);
    }
    testing_support::TempFolder temp_;
};

TEST_P(OversizedContent, IsAnErrorNamingTheFileAndTheGamePlaysAsWithABrokenOne) {
    const OversizedCase& c = GetParam();
    const fs::path padded = Install("padded");
    const fs::path file = (padded / "bin" / LEAFHOP_INSTALLED_CONTENT / c.file).lexically_normal();
    // The file as it is, then spaces (still a valid file of its kind) to one byte past the bound.
    const std::size_t size = fs::file_size(file);
    ASSERT_LT(size, c.limit);
    std::ofstream(file, std::ios::app) << std::string(c.limit + 1 - size, ' ');

    const fs::path broken = Install("broken");
    std::ofstream((broken / "bin" / LEAFHOP_INSTALLED_CONTENT / c.file).lexically_normal())
        << "broken";

    std::string out, brokenOut;
    ASSERT_EQ(Run(padded, out), 0) << out;
    ASSERT_EQ(Run(broken, brokenOut), 0) << brokenOut;
    // One line names the file and says why it was refused.
    const std::string why = "larger than " + std::to_string(c.limit) + " bytes";
    bool named = false;
    for (std::size_t at = 0, end; at < out.size(); at = end + 1) {
        end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        named = named || (line.find(file.string()) != std::string::npos &&
                          line.find(why) != std::string::npos);
    }
    EXPECT_TRUE(named) << out;
    // The start went on, and played exactly as it does when that file is broken.
    ASSERT_NE(Summary(out), "") << out;
    EXPECT_EQ(Summary(out), Summary(brokenOut)) << out << "\n---\n" << brokenOut;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, OversizedContent,
    ::testing::Values(
        OversizedCase{"Goals", "data/Goals.json", storage::kDataFileLimit, {}},
        OversizedCase{"Quests", "data/Quests.json", storage::kDataFileLimit, {}},
        OversizedCase{"SpawnChances", "data/SpawnChances.json", storage::kDataFileLimit, {}},
        OversizedCase{"Obstacles", "data/obstacles/MeadowTile.json", storage::kDataFileLimit, {}},
        OversizedCase{"Dialogs", "data/dialogs/intro.json", storage::kDataFileLimit, {}},
        OversizedCase{"Store", "data/Store.json", storage::kDataFileLimit, {}},
        OversizedCase{"Panel", "panels/HUD.json", storage::kPanelFileLimit, {}},
        OversizedCase{"PanelShapes", "panels/Shapes.json", storage::kPanelFileLimit, {}},
        OversizedCase{"Locale", "locales/en.json", storage::kLocaleFileLimit, {}},
        OversizedCase{"Picture", "art/tile_meadow.svg", storage::kPictureFileLimit, {}},
        OversizedCase{"Sound", "sounds/MenuMusic.json", storage::kSoundFileLimit, {}},
        OversizedCase{
            "AdCard", "ads/1_autumn_map.json", storage::kAdCardFileLimit, {"--ads", "house"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

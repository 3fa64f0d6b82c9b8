// The save file against the reference runtime's own serializer (mono's), both ways. When mono
// is missing these tests fail and say which packages to install: CI has them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progress/SaveFileCodec.h"
#include "tests/peer/PeerProcess.h"
#include "tests/peer/RecordDump.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

using progress::SaveFileCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ReadBytes(const std::filesystem::path& path) {
    const std::string text = peer::ReadText(path);
    return Bytes(text.begin(), text.end());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class PeerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path source =
            std::filesystem::path(LEAFHOP_TEST_DATA).parent_path() / "SavePeer.cs";
        built_ = peer::Build(source, std::filesystem::path(LEAFHOP_BINARY_DIR) / "peer", exe_,
                             buildError_);
    }

    void SetUp() override { ASSERT_TRUE(built_) << buildError_; }

    int Peer(const std::vector<std::string>& args, std::string& err) {
        return peer::RunPeer(exe_, args, err);
    }

    testing_support::TempFolder temp_;
    static inline bool built_ = false;
    static inline std::filesystem::path exe_;
    static inline std::string buildError_;
};

class OursReadByPeer : public PeerTest, public testing::WithParamInterface<samples::Named> {};

// The peer reads every file we write with the same values, and writing those values again
// gives back our bytes exactly: our layout is the runtime's.
TEST_P(OursReadByPeer, SameValuesAndSameBytes) {
    const progress::PlayerData record = GetParam().make();
    const Bytes ours = SaveFileCodec::Encode(record);
    WriteBytes(temp_ / "ours.fr", ours);
    std::string err;
    ASSERT_EQ(Peer({"read", (temp_ / "ours.fr").string(), (temp_ / "dump.txt").string(),
                    (temp_ / "again.fr").string()},
                   err),
              0)
        << err;
    EXPECT_EQ(peer::ReadText(temp_ / "dump.txt"), peer::Dump(record));
    EXPECT_EQ(ReadBytes(temp_ / "again.fr"), ours);
}

INSTANTIATE_TEST_SUITE_P(Samples, OursReadByPeer, testing::ValuesIn(samples::All()),
                         [](const auto& info) { return std::string(info.param.name); });

struct PeerCase {
    const char* name;
    // The peer's layout is ours when its lists have the capacities ours would have and equal
    // strings are the same objects.
    bool sameBytesFromUs;
};

void PrintTo(const PeerCase& c, std::ostream* os) {
    *os << c.name;
}

class PeerReadByUs : public PeerTest, public testing::WithParamInterface<PeerCase> {};

TEST_P(PeerReadByUs, SameValues) {
    std::string err;
    ASSERT_EQ(Peer({"write", GetParam().name, (temp_ / "peer.fr").string(),
                    (temp_ / "dump.txt").string()},
                   err),
              0)
        << err;
    const Bytes theirs = ReadBytes(temp_ / "peer.fr");
    const SaveFileCodec::Result result = SaveFileCodec::Decode(theirs);
    ASSERT_EQ(result.status, SaveFileCodec::Status::Ok) << result.error;
    EXPECT_EQ(peer::Dump(*result.record), peer::ReadText(temp_ / "dump.txt"));
    if (GetParam().sameBytesFromUs) {
        EXPECT_EQ(SaveFileCodec::Encode(*result.record), theirs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeerReadByUs,
    testing::Values(PeerCase{"typical", true}, PeerCase{"strings", true},
                    PeerCase{"extremes", true}, PeerCase{"empty", true},
                    // capacities 100 and 300, a removed element, a full array
                    PeerCase{"capacities", false},
                    // equal strings made one by one at run time are separate objects there
                    PeerCase{"many", false},
                    // filed under "Leafhop.Legacy, Version=0.9.0.0"
                    PeerCase{"otherlib", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeerTest, AnotherClassReadsAsNoRecord) {
    std::string err;
    ASSERT_EQ(
        Peer({"write", "otherclass", (temp_ / "peer.fr").string(), (temp_ / "dump.txt").string()},
             err),
        0)
        << err;
    const SaveFileCodec::Result result = SaveFileCodec::Decode(ReadBytes(temp_ / "peer.fr"));
    EXPECT_EQ(result.status, SaveFileCodec::Status::NotARecord) << result.error;
    EXPECT_FALSE(result.record);
}

TEST_F(PeerTest, PeerRefusesWhatIsNotARecord) {
    // The other direction of the same check: a file we would never write as a record.
    const Bytes ours = SaveFileCodec::Encode(samples::Typical());
    Bytes cut(ours.begin(), ours.begin() + static_cast<long>(ours.size() / 2));
    WriteBytes(temp_ / "cut.fr", cut);
    std::string err;
    EXPECT_NE(Peer({"read", (temp_ / "cut.fr").string(), (temp_ / "dump.txt").string()}, err), 0);
}

}  // namespace

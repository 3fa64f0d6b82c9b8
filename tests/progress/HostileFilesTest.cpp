// Damaged and hostile save files: the reader must refuse or read them, never crash, hang or
// read out of bounds (the sanitizer build checks the last), and the game must not lose the
// file it could not read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/engine/Log.h"
#include "host/storage/DataFolder.h"
#include "progress/SaveFileCodec.h"
#include "progress/SaveSystem.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

using progress::SaveFileCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return Bytes(text.begin(), text.end());
}

std::filesystem::path CorpusFolder() {
    return std::filesystem::path(LEAFHOP_TEST_DATA).parent_path().parent_path().parent_path() /
           "tools" / "fuzz" / "corpus";
}

// Whatever is read must write back and read again the same.
void ExpectConsistent(const Bytes& bytes, const std::string& what) {
    const SaveFileCodec::Result result = SaveFileCodec::Decode(bytes);
    if (result.status != SaveFileCodec::Status::Ok) {
        EXPECT_FALSE(result.error.empty()) << what;
        EXPECT_FALSE(result.record) << what;
        return;
    }
    const auto again = SaveFileCodec::Decode(SaveFileCodec::Encode(*result.record));
    ASSERT_EQ(again.status, SaveFileCodec::Status::Ok) << what << ": " << again.error;
    EXPECT_EQ(*again.record, *result.record) << what;
}

}  // namespace

TEST(HostileFiles, EveryCorpusFile) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
        ExpectConsistent(ReadBytes(entry.path()), entry.path().filename().string());
        ++files;
    }
    EXPECT_GE(files, 5u);
}

TEST(HostileFiles, EveryTruncationIsRefused) {
    const Bytes full = SaveFileCodec::Encode(samples::Typical());
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<long>(length));
        const auto result = SaveFileCodec::Decode(cut);
        ASSERT_EQ(result.status, SaveFileCodec::Status::Malformed) << "length " << length;
    }
}

// Every bit of the header, the library and the root's class layout, then one bit of every
// later byte (a different bit each time).
TEST(HostileFiles, SingleBitFlips) {
    const Bytes good = SaveFileCodec::Encode(samples::NonAscii());
    constexpr std::size_t kEveryBit = 700;
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        if (bit >= kEveryBit * 8 && bit % 8 != (bit / 8) % 8) continue;
        Bytes flipped = good;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        ExpectConsistent(flipped, "bit " + std::to_string(bit));
        if (HasFatalFailure()) return;
    }
}

TEST(HostileFiles, ADamagedSaveIsKeptAndTheGameStartsFresh) {
    testing_support::TempFolder temp;
    const auto previous = storage::SetDataFolderOverride(temp.path());
    Bytes damaged = SaveFileCodec::Encode(samples::Typical());
    damaged[damaged.size() / 3] ^= 0xFF;
    std::ofstream(temp / "data.fr", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()),
               static_cast<std::streamsize>(damaged.size()));
    {
        engine::LogCapture quiet;
        EXPECT_FALSE(progress::SaveSystem::LoadData());
    }
    progress::SaveSystem::SaveData(samples::FreshInstall());
    EXPECT_EQ(ReadBytes(temp / "data.fr.unreadable"), damaged);
    EXPECT_EQ(progress::SaveSystem::LoadData(), samples::FreshInstall());
    storage::SetDataFolderOverride(previous);
}

// The save reader of every load reads through flat views into the file; the general graph
// reader is kept beside it as its check. On good files and on many damaged ones both must say
// the same: accepted or refused, the same reason, the same record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "progress/SaveFileCodec.h"
#include "tests/progress/SampleRecords.h"

using progress::SaveFileCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return Bytes(text.begin(), text.end());
}

// The sample records as the game writes them, under two library names, and the runtime's own
// files.
std::vector<std::pair<std::string, Bytes>> Seeds() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const samples::Named& sample : samples::All()) {
        seeds.emplace_back(sample.name, SaveFileCodec::Encode(sample.make()));
    }
    seeds.emplace_back("OtherLibrary", SaveFileCodec::Encode(samples::Typical(), "Other, V=2"));
    for (const auto& entry : std::filesystem::directory_iterator(LEAFHOP_TEST_DATA)) {
        if (entry.path().extension() == ".fr") {
            seeds.emplace_back(entry.path().filename().string(), FileBytes(entry.path()));
        }
    }
    return seeds;
}

// False (with a note) when the two readers differ on `bytes`.
testing::AssertionResult Agree(const Bytes& bytes) {
    const SaveFileCodec::Result fast = SaveFileCodec::Decode(bytes);
    const SaveFileCodec::Result graph = SaveFileCodec::DecodeByGraph(bytes);
    if (fast.status != graph.status || fast.error != graph.error) {
        return testing::AssertionFailure()
               << "status " << static_cast<int>(fast.status) << " \"" << fast.error << "\" against "
               << static_cast<int>(graph.status) << " \"" << graph.error << '"';
    }
    if (fast.record.has_value() != graph.record.has_value() ||
        (fast.record && !(*fast.record == *graph.record))) {
        return testing::AssertionFailure() << "the records differ";
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(SaveReadersAgree, OnGoodFiles) {
    for (const auto& [name, bytes] : Seeds()) {
        ASSERT_TRUE(Agree(bytes)) << name;
        EXPECT_NE(SaveFileCodec::Decode(bytes).status, SaveFileCodec::Status::Malformed) << name;
    }
}

// Every cut, every byte replaced by a set of telling values, and random bursts of damage
// (overwritten runs, bytes inserted or dropped, a run copied elsewhere), from a fixed seed.
TEST(SaveReadersAgree, OnDamagedFiles) {
    std::mt19937 random(29);
    std::size_t refused = 0;
    std::size_t tried = 0;
    const auto check = [&](const Bytes& bytes, const std::string& seed, const std::string& how) {
        ++tried;
        const testing::AssertionResult same = Agree(bytes);
        if (SaveFileCodec::DecodeByGraph(bytes).status == SaveFileCodec::Status::Malformed) {
            ++refused;
        }
        EXPECT_TRUE(same) << seed << ": " << how;
        return static_cast<bool>(same);
    };
    for (const auto& [name, good] : Seeds()) {
        // Every cut through the header and the first records, then every seventh.
        for (std::size_t length = 0; length < good.size(); length += length < 600 ? 1 : 7) {
            if (!check(Bytes(good.begin(), good.begin() + static_cast<long>(length)), name,
                       "cut at " + std::to_string(length)))
                return;
        }
        // One telling value per byte, a different one at each position.
        for (std::size_t at = 0; at < good.size(); ++at) {
            const int b = good[at];
            const int values[] = {0x00, 0x01, 0x06,  0x09,  0x0A,    0x7F,
                                  0x80, 0xFF, b + 1, b - 1, b ^ 0x80};
            const int value = values[(at * 7) % std::size(values)];
            Bytes damaged = good;
            damaged[at] = static_cast<std::uint8_t>(value);
            if (!check(damaged, name,
                       "byte " + std::to_string(at) + " = " + std::to_string(value & 0xFF)))
                return;
        }
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = good;
            const int hits = 1 + static_cast<int>(random() % 4);
            for (int hit = 0; hit < hits && !damaged.empty(); ++hit) {
                const std::size_t at = random() % damaged.size();
                const std::size_t run =
                    std::min<std::size_t>(1 + random() % 8, damaged.size() - at);
                switch (random() % 4) {
                    case 0:
                        for (std::size_t k = 0; k < run; ++k) {
                            damaged[at + k] = static_cast<std::uint8_t>(random());
                        }
                        break;
                    case 1:
                        damaged.insert(damaged.begin() + static_cast<long>(at), run,
                                       static_cast<std::uint8_t>(random()));
                        break;
                    case 2:
                        damaged.erase(damaged.begin() + static_cast<long>(at),
                                      damaged.begin() + static_cast<long>(at + run));
                        break;
                    default: {
                        const Bytes piece(damaged.begin() + static_cast<long>(at),
                                          damaged.begin() + static_cast<long>(at + run));
                        const std::size_t to = random() % damaged.size();
                        damaged.insert(damaged.begin() + static_cast<long>(to), piece.begin(),
                                       piece.end());
                        break;
                    }
                }
            }
            if (!check(damaged, name, "round " + std::to_string(round))) return;
        }
    }
    // The damage must reach the deep checks, not only the header's.
    EXPECT_GT(refused, tried / 4);
    EXPECT_LT(refused, tried);
}

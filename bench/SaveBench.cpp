// One save of the game state (the record built from the state, the save file's binary form,
// the cloud text) beside the reference runtime serializing the same record, and the save file
// read back into a record beside the reference runtime deserializing it, measured in the same
// run and printed as ratios; and the durable file write (flush, rename) on its own, beside a
// plain write that is neither flushed nor renamed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "bench/support/CountingAllocator.h"
#include "host/engine/Engine.h"
#include "host/storage/AtomicFile.h"
#include "progress/MainManager.h"
#include "progress/PlayerDataJson.h"
#include "progress/SaveFileCodec.h"
#include "tests/peer/PeerProcess.h"
#include "tests/progress/SampleRecords.h"
#include "tests/storage/TempFolder.h"

namespace {

using progress::PlayerData;
using progress::SaveFileCodec;

// A game state holding the typical record.
struct StateFixture {
    engine::Engine engine;
    // Points at a component owned by the engine above, so it is valid only while the fixture
    // lives.
    progress::MainManager* state = nullptr;

    StateFixture() {
        state = &engine.CreateObject("MainManager").AddComponent<progress::MainManager>();
        PlayerData record = samples::Typical();
        state->LoadData(record);
    }
};

// The record is rebuilt from the state in each pass, unlike in EncodeBinary and EncodeJson, which
// start from a finished record. What this costs beyond those two together is roughly the price of
// building the record.
void SaveData(benchmark::State& s) {
    StateFixture fixture;
    std::size_t bytes = 0;
    for (auto _ : s) {
        const PlayerData record(*fixture.state);
        const auto binary = SaveFileCodec::Encode(record);
        const auto text = progress::PlayerDataJson::ToJson(record);
        bytes = binary.size() + text.size();
        // The results are otherwise used only for their sizes; handing over the pointers keeps the
        // compiler from dropping the work that fills them.
        benchmark::DoNotOptimize(binary.data());
        benchmark::DoNotOptimize(text.data());
    }
    s.counters["bytes"] = static_cast<double>(bytes);
}

void EncodeBinary(benchmark::State& s) {
    const PlayerData record = samples::Typical();
    // The encoded temporary lives until the end of the statement, so the pointer is valid during
    // the call, and freeing the buffer is part of the time.
    for (auto _ : s) benchmark::DoNotOptimize(SaveFileCodec::Encode(record).data());
}

void EncodeJson(benchmark::State& s) {
    const PlayerData record = samples::Typical();
    for (auto _ : s) benchmark::DoNotOptimize(progress::PlayerDataJson::ToJson(record).data());
}

// Heap allocations a read makes, the decoded record's own included.
template <auto decode>
void Decode(benchmark::State& s) {
    const auto bytes = SaveFileCodec::Encode(samples::Typical());
    benchmark::DoNotOptimize(decode(bytes).record);  // tables grown once
    const std::uint64_t before = bench::Allocations();
    for (auto _ : s) benchmark::DoNotOptimize(decode(bytes).record);
    s.counters["allocs"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(s.iterations());
}

void DecodeBinary(benchmark::State& s) {
    Decode<SaveFileCodec::Decode>(s);
}

// The general graph reader the game read through before, kept as the check of the other.
void DecodeBinaryByGraph(benchmark::State& s) {
    Decode<SaveFileCodec::DecodeByGraph>(s);
}

// What the record alone costs to build: a copy of it, every string and list allocated anew.
void CopyRecord(benchmark::State& s) {
    const PlayerData record = samples::Typical();
    const std::uint64_t before = bench::Allocations();
    for (auto _ : s) {
        PlayerData copy = record;
        copy.questsProgress = std::make_shared<progress::Quests>(*record.questsProgress);
        copy.availableMaps = std::make_shared<progress::AvailableMaps>(*record.availableMaps);
        copy.availableSkins = std::make_shared<progress::AvailableSkins>();
        *copy.availableSkins->skins = *record.availableSkins->skins;
        benchmark::DoNotOptimize(copy);
    }
    s.counters["allocs"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(s.iterations());
}

void DurableWrite(benchmark::State& s) {
    testing_support::TempFolder temp;
    const auto bytes = SaveFileCodec::Encode(samples::Typical());
    // The same path is written in each pass, so from the second pass on a file of that name is
    // already there.
    for (auto _ : s) {
        if (!storage::WriteFileAtomically(temp / "data.fr", bytes)) s.SkipWithError("write failed");
    }
}

void PlainWrite(benchmark::State& s) {
    testing_support::TempFolder temp;
    const auto bytes = SaveFileCodec::Encode(samples::Typical());
    const std::string path = (temp / "data.fr").string();
    for (auto _ : s) {
        // Open, write and close are all timed, to match a whole save. The file is truncated and
        // rewritten in place, with no second file and no flush.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
    }
}

// Remembers the time per iteration of each benchmark as it is reported.
class Collecting : public benchmark::ConsoleReporter {
  public:
    // Passing only the tabular option leaves out colour, so no escape codes end up in the output.
    Collecting() : ConsoleReporter(OO_Tabular) {}
    // Keyed by the reported name, which main must match exactly. A later run with the same name
    // replaces the earlier figure.
    std::map<std::string, double> nsPerOp;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A run without iterations has no time to give; leaving it out makes the lookup in
            // main return -1.
            if (r.iterations > 0) {
                // The adjusted time comes in the benchmark's own unit: 12.5 in microseconds is
                // stored as 12500. Any other unit is taken as nanoseconds, so a benchmark
                // registered in milliseconds would need its own factor here.
                nsPerOp[r.benchmark_name()] =
                    r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
            }
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

struct PeerTimes {
    double save = -1;  // ns for one serialization of the record
    double load = -1;  // ns for one deserialization of its bytes
};

// The peer's times for the same record; negative when not measured, with `why`.
PeerTimes PeerNs(std::string& why) {
    const auto source =
        std::filesystem::path(LEAFHOP_CONTENT_DIR).parent_path() / "tests" / "peer" / "SavePeer.cs";
    std::filesystem::path exe;
    if (!peer::Build(source, std::filesystem::temp_directory_path() / "leafhop-save-peer", exe,
                     why)) {
        return {};
    }
    testing_support::TempFolder temp;
    std::string err;
    if (peer::RunPeer(exe, {"bench", "20000"}, err, temp / "out.txt") != 0) {
        why = "the peer failed: " + err;
        return {};
    }
    // Lines of "label value [more words]".
    std::istringstream out(peer::ReadText(temp / "out.txt"));
    PeerTimes times;
    for (std::string line; std::getline(out, line);) {
        std::istringstream words(line);
        std::string label;
        double ns = -1;
        words >> label >> ns;
        if (label == "ns_per_save") times.save = ns;
        if (label == "ns_per_load") times.load = ns;
    }
    if (times.save <= 0 || times.load <= 0) why = "unexpected peer output";
    return times;
}

}  // namespace

BENCHMARK(SaveData);
BENCHMARK(EncodeBinary);
BENCHMARK(EncodeJson);
BENCHMARK(DecodeBinary);
BENCHMARK(DecodeBinaryByGraph);
BENCHMARK(CopyRecord);
BENCHMARK(DurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainWrite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collecting reporter;  // plain text: the figures are read by people and scripts
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::string why;
    const PeerTimes times = PeerNs(why);
    const double peer = times.save;
    const auto ours = [&](const char* name) {
        const auto it = reporter.nsPerOp.find(name);
        return it == reporter.nsPerOp.end() ? -1.0 : it->second;
    };
    if (peer <= 0) {
        std::printf("reference serializer: not measured (%s)\n", why.c_str());
        return 0;
    }
    std::printf("reference serializer (mono), same record: %.0f ns per save\n", peer);
    if (ours("SaveData") > 0) {
        std::printf("SaveData (record + binary + JSON): %.0f ns, %.3f of the reference\n",
                    ours("SaveData"), ours("SaveData") / peer);
    }
    if (ours("EncodeBinary") > 0) {
        std::printf("binary encode alone: %.0f ns, %.3f of the reference\n", ours("EncodeBinary"),
                    ours("EncodeBinary") / peer);
    }
    if (ours("EncodeBinary") > 0) {
        std::printf("binary encode: %.1fx faster than the reference's serialize\n",
                    peer / ours("EncodeBinary"));
    }
    if (times.load > 0 && ours("DecodeBinary") > 0) {
        std::printf("reference deserializer (mono), same bytes: %.0f ns per load\n", times.load);
        std::printf("binary decode: %.0f ns, %.1fx faster than the reference's deserialize\n",
                    ours("DecodeBinary"), times.load / ours("DecodeBinary"));
        if (ours("DecodeBinaryByGraph") > 0) {
            std::printf("binary decode by the general graph: %.0f ns, %.1fx faster\n",
                        ours("DecodeBinaryByGraph"), times.load / ours("DecodeBinaryByGraph"));
        }
        if (ours("CopyRecord") > 0) {
            std::printf("the record's own building (a deep copy): %.0f ns, %.0f %% of a decode\n",
                        ours("CopyRecord"), 100.0 * ours("CopyRecord") / ours("DecodeBinary"));
        }
    } else {
        std::printf("reference deserializer: not measured (%s)\n", why.c_str());
    }
    if (ours("DurableWrite") > 0 && ours("PlainWrite") > 0) {
        std::printf("durable write (flush + rename): %.1f us, %.1fx a plain write\n",
                    ours("DurableWrite") / 1e3, ours("DurableWrite") / ours("PlainWrite"));
    }
    return 0;
}

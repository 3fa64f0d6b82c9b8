// A log line on the frame thread, beside a played frame of the real game measured in the same
// run: a line the file keeps (info), and one that nobody reads (debug, the level of a saved
// record), with heap allocations per line in steady state (target 0). Times are the thread's
// processor time; the file goes to a scratch folder that is removed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "host/engine/Log.h"

namespace {

void LineBesideAPlayedFrame(benchmark::State& state, engine::LogLevel level) {
    std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-bench-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    engine::LogSettings settings;
    settings.folder = folder;
    std::string error;
    if (!engine::ConfigureLog(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // As long as the game's usual lines ("Loading Ad: Rewarded_Android", "SAVING TO CLOUD").
    constexpr std::string_view kLine = "Ad Loaded: Rewarded_Android";
    for (int i = 0; i < 100; ++i) engine::LogAt(level, kLine);

    double seconds = 0.0;
    std::uint64_t lines = 0, allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::ThreadAllocations();
        const double start = bench::CpuSeconds();
        for (int i = 0; i < 100; ++i) engine::LogAt(level, kLine);
        seconds += bench::CpuSeconds() - start;
        allocations += bench::ThreadAllocations() - before;
        lines += 100;
    }
    engine::ConfigureLog({}, error);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    const double line = seconds / static_cast<double>(lines);
    const double frame = bench::PlayedFrameSeconds(11, 20000);
    state.counters["line_ns"] = line * 1e9;
    state.counters["played_frame_ns"] = frame * 1e9;
    state.counters["line_pct_of_frame"] = 100.0 * line / frame;
    state.counters["allocs_per_line"] =
        static_cast<double>(allocations) / static_cast<double>(lines);
}

void InfoLineToTheFile(benchmark::State& state) {
    LineBesideAPlayedFrame(state, engine::LogLevel::Info);
}
void DebugLineNobodyReads(benchmark::State& state) {
    LineBesideAPlayedFrame(state, engine::LogLevel::Debug);
}

}  // namespace

BENCHMARK(InfoLineToTheFile)->Iterations(200);
BENCHMARK(DebugLineNobodyReads)->Iterations(200);
BENCHMARK_MAIN();

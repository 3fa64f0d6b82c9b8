// Logging an analytics event on the frame thread, beside a played frame of the real game
// measured in the same run: the event's share of a frame, and heap allocations per event in
// steady state (target 0). Times are the thread's processor time; the events go to a scratch
// folder that is removed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "host/engine/Engine.h"
#include "host/platform/AnalyticsSink.h"
#include "services/Analytics.h"

namespace {

using bench::CpuSeconds;

void EventBesideAPlayedFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "leafhop-bench-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    platform::AnalyticsSink& sink = platform::AnalyticsSink::Shared();
    sink.SetFolder(folder);
    // Warm up: the file is open and the worker's buffers are at their size.
    for (int i = 0; i < 200; ++i) services::analytics::EndGame(i, 100);
    sink.Flush();

    // Bursts under half the ring, so the game never has to wake the worker (as in play, where an
    // event comes every few seconds); the flush between them is the worker's time.
    constexpr int kBurst = static_cast<int>(platform::AnalyticsSink::kSlots / 2) - 8;
    double seconds = 0.0;
    std::uint64_t events = 0, allocations = 0;
    int score = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::ThreadAllocations();
        const double start = CpuSeconds();
        for (int i = 0; i < kBurst; ++i) services::analytics::EndGame(++score, 4242);
        seconds += CpuSeconds() - start;
        allocations += bench::ThreadAllocations() - before;
        events += kBurst;
        sink.Flush();
    }
    const std::uint64_t dropped = sink.dropped();
    sink.SetFolder(std::nullopt);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    const double event = seconds / static_cast<double>(events);
    const double frame = bench::PlayedFrameSeconds(11, 20000);
    state.counters["event_ns"] = event * 1e9;
    state.counters["played_frame_ns"] = frame * 1e9;
    state.counters["event_pct_of_frame"] = 100.0 * event / frame;
    state.counters["allocs_per_event"] =
        static_cast<double>(allocations) / static_cast<double>(events);
    state.counters["dropped"] = static_cast<double>(dropped);
}

}  // namespace

BENCHMARK(EventBesideAPlayedFrame)->Iterations(2000);
BENCHMARK_MAIN();

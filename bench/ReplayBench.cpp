// Replays: the size of a five-minute run's file, from the bytes a minute of play takes (the
// soaks' bot, which hops fast with keys and swipes, and a new player's, who swipes every hop),
// and what playing one again costs beside the time it took to play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/ScratchData.h"
#include "content/ReplayPlayback.h"
#include "run/Replay.h"
#include "run/ReplayShelf.h"
#include "tests/support/ReplayRecording.h"

namespace {

struct Recorded {
    std::vector<run::Replay> runs;
    // The longest, to play again.
    run::Replay longest;
    // A file's bytes without events, and the events' bytes a minute of play.
    double fixedBytes = 0, eventBytesPerMinute = 0;
};

Recorded Record(bool human) {
    bench::ScratchData scratch;
    Recorded r;
    replaytest::Covered covered;
    for (uint64_t seed : {1, 2, 3}) {
        auto runs = replaytest::RecordAutoplay(seed, 4, covered, human);
        r.runs.insert(r.runs.end(), runs.begin(), runs.end());
    }
    double minutes = 0, eventBytes = 0;
    for (const run::Replay& run : r.runs) {
        minutes += static_cast<double>(run.frames) * run.clocks.realDeltaExact / 60.0;
        eventBytes += static_cast<double>(run.events.size());
        if (run.frames > r.longest.frames) r.longest = run;
    }
    run::Replay empty = r.longest;
    empty.events.clear();
    r.fixedBytes = static_cast<double>(run::ReplayFile::Encode(empty).size());
    r.eventBytesPerMinute = minutes > 0 ? eventBytes / minutes : 0;
    return r;
}

const Recorded& Soak() {
    static const Recorded r = Record(false);
    return r;
}
const Recorded& Newcomer() {
    static const Recorded r = Record(true);
    return r;
}

void FileOfFiveMinutes(benchmark::State& s, const Recorded& (*recorded)()) {
    const Recorded& r = recorded();
    for (auto _ : s) benchmark::DoNotOptimize(run::ReplayFile::Encode(r.longest).data());
    s.counters["bytes_5min"] = r.fixedBytes + 5 * r.eventBytesPerMinute;
    s.counters["fixed_bytes"] = r.fixedBytes;
    s.counters["event_bytes_min"] = r.eventBytesPerMinute;
    s.counters["longest_s"] =
        static_cast<double>(r.longest.frames) * r.longest.clocks.realDeltaExact;
    s.counters["longest_bytes"] = static_cast<double>(run::ReplayFile::Encode(r.longest).size());
}

// Wall time of the playback as a share of the run's own play time.
void PlayAgain(benchmark::State& s, const Recorded& (*recorded)()) {
    const Recorded& r = recorded();
    bench::ScratchData scratch;
    const double played = static_cast<double>(r.longest.frames) * r.longest.clocks.realDeltaExact;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : s) {
        const content::PlaybackResult p = content::PlayReplay(r.longest);
        if (!p.ended || p.score != r.longest.score) s.SkipWithError("the run did not play again");
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.counters["run_s"] = played;
    // Wall time, as a player waits it.
    s.counters["percent_of_play"] = 100.0 * wall / static_cast<double>(s.iterations()) / played;
}

void LoadFile(benchmark::State& s, const Recorded& (*recorded)()) {
    const Recorded& r = recorded();
    bench::ScratchData scratch;
    run::ReplayShelf::Keep(r.longest);
    const auto path = run::ReplayShelf::Find("best");
    if (!path) {
        s.SkipWithError("not kept");
        return;
    }
    for (auto _ : s) {
        const run::ReplayRead read = run::ReplayShelf::Read(*path);
        if (read.status != run::ReplayStatus::Ok) s.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.replay.events.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(FileOfFiveMinutes, soak_bot, &Soak)->Iterations(10);
BENCHMARK_CAPTURE(FileOfFiveMinutes, new_player, &Newcomer)->Iterations(10);
BENCHMARK_CAPTURE(PlayAgain, soak_bot, &Soak)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(PlayAgain, new_player, &Newcomer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadFile, soak_bot, &Soak)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

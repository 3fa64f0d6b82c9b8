/*
 * Drives the game's scenes headless with seeded random input until the frame budget is spent or
 * the monkey asks to stop, then reports how it went. The engine gets the caller's cloud store and
 * loads its first scene; from there the runner asks the monkey before each frame whether to go on.
 * The faults the monkey gathered set the exit code.
 */
#include "app/MonkeySoak.h"

#include <chrono>
#include <cstdio>

#include "content/Ads.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/AdService.h"
#include "host/platform/HeadlessRunner.h"
#include "run/Monkey.h"

namespace app {

int RunMonkey(const platform::Options& options, platform::CloudStore& cloud) {
    // The ad card is one of the panels the soak is about.
    if (options.ads.empty()) content::InstallAds(content::AdsMode::House);
    // Declared outside the block so the result outlives the engine, which is destroyed at the
    // closing brace, ahead of the removal of the listeners.
    int code = 0;
    {
        engine::Engine e;
        e.Provide(cloud);
        const uint64_t seed = options.seed.value_or(1);
        e.random().Seed(seed);
        const std::string first = content::RegisterGameScenes(e);
        e.scenes().LoadNow(first);
        run::Monkey::Settings settings;
        settings.seed = seed;
        run::Monkey monkey(e, settings);
        platform::HeadlessRunner::Settings rs;
        // A frame count wins over seconds, which become frames at 60 a second, rounded: 2.51 s
        // gives 150.6 + 0.5, cut to 151. With neither it is 36000 frames.
        rs.frames = options.frames    ? *options.frames
                    : options.seconds ? static_cast<uint64_t>(*options.seconds * 60.0 + 0.5)
                                      : 10 * 60 * 60;
        platform::HeadlessRunner runner(e, rs);
        const auto start = std::chrono::steady_clock::now();
        const uint64_t frames = runner.Run(nullptr, [&](uint64_t) { return monkey.BeforeFrame(); });
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("monkey: seed %llu, %llu frames (%.1f s of real game time) in %.2f s\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(frames),
                    e.time().realTime(), wall);
        std::printf("monkey: %s\n", monkey.Totals().c_str());
        for (const std::string& fault : monkey.faults())
            std::printf("monkey: fault at %s\n", fault.c_str());
        code = monkey.faults().empty() ? 0 : 1;
    }
    core::EventManager::RemoveAllListeners();
    return code;
}

}  // namespace app

/*
 * Chooses the seed for one start and hands it to the engine's generator, which is left alone when
 * none is chosen.
 */
#include "app/StartSeed.h"

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace app {

std::optional<std::uint64_t> SeedStart(engine::Engine& engine, const platform::Options& options,
                                       const Entropy& entropy) {
    std::optional<std::uint64_t> seed = options.seed;
    // An empty entropy function also leaves the default in place.
    if (!seed && !options.headless && entropy) {
        seed = entropy();
        engine::LogDebug("random seed " + std::to_string(*seed) + " (--seed " +
                         std::to_string(*seed) + " replays this start)");
    }
    if (seed) engine.random().Seed(*seed);
    return seed;
}

}  // namespace app

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/platform/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Where a start's fresh seed comes from: the system's entropy in the game, a list in tests.
using Entropy = std::function<std::uint64_t()>;

// Seeds the engine's generator for one start. --seed wins everywhere; a headless run keeps the
// fixed default, so tools and tests replay exactly; any other start (the window) draws a new
// seed, so every start lays a new world, and logs it (debug) so a run can be replayed with
// --seed. Returns the seed set, or nothing when the engine keeps its default.
std::optional<std::uint64_t> SeedStart(engine::Engine& engine, const platform::Options& options,
                                       const Entropy& entropy);

}  // namespace app

#pragma once

#include <cstdint>

#include "host/platform/CloudStore.h"
#include "host/platform/CommandLine.h"

namespace app {

// `leafhop --headless --autoplay [--seed S] [--phases N] [--runs N] [--bot perfect|human]`: the
// bot plays runs on the real game scene until N phases (or N runs) are played, printing each run
// and the totals, and with --runs how long and far the runs got. Exit code 0, or 1 when a
// run got stuck.
int RunAutoplay(const platform::Options& options, platform::CloudStore& cloud);

// The frames after which a soak of `phases` phases is taken as stuck: generous, and held at
// the top of the range for the largest counts instead of wrapping.
uint64_t AutoplayFrameCeiling(uint64_t phases);

}  // namespace app

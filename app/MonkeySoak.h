#pragma once

#include "host/platform/CloudStore.h"
#include "host/platform/CommandLine.h"

namespace app {

// `leafhop --headless --monkey [--seed S] [--seconds S | --frames N] [--ads MODE]`: random
// input over the real game for the time asked (10 minutes by default, the house ads unless
// told otherwise), checking after every frame what must hold. Prints what it went through and
// the first fault; exit code 0, or 1 on a fault.
int RunMonkey(const platform::Options& options, platform::CloudStore& cloud);

}  // namespace app

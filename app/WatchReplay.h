#pragma once

#include <ostream>
#include <string>

#include "host/platform/CommandLine.h"

namespace app {

// Plays a kept run in a window for a player to watch: Space pauses and resumes, F plays at
// double speed, End skips to the end, Escape or closing the window leaves. A file that cannot
// be played is one line on `err` (exit code 2) and no window.
int WatchReplay(const platform::Options& opt, std::ostream& out, std::ostream& err);

}  // namespace app

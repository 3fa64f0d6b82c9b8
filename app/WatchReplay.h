#pragma once

#include <ostream>
#include <string>

#include "host/platform/CommandLine.h"

namespace app {

// Plays a kept run in a window for a player to watch, with its sounds: the buttons along its
// foot, or Space, F, End and Escape, pause and resume, play at double speed, skip to the end
// and leave; closing the window leaves too. A file that cannot
// be played is one line on `err` (exit code 2) and no window.
int WatchReplay(const platform::Options& opt, std::ostream& out, std::ostream& err);

// The game's sound, as the window plays it (none with `mute`); false when no sound device
// answered and it plays silently.
bool InstallGameSound(bool mute);

}  // namespace app

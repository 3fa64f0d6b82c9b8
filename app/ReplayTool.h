#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "run/Replay.h"

namespace app {

// What playing a replay gave: where its run ended, or that it never did.
struct PlaybackResult {
    bool ended = false;
    int32_t score = 0;
    uint64_t frames = 0;
    uint64_t fingerprint = 0;
    // Empty, or one line: why the replay could not be played.
    std::string error;
};

// Plays a replay headless from the state it holds, on an engine of its own: nothing of the
// player's is read or written (the save it makes goes to the current data folder, which the
// caller points at a scratch one).
// The run's own events (its end, quests) are not sent again; `watched` (a player watched it)
// sends "replay_watched" with its score.
PlaybackResult PlayReplay(const run::Replay& replay, bool watched = false);

// `leafhop --replay FILE`: plays the file and prints its score, frames and fingerprint. Exit
// code 0 when the score is the file's, 1 when it is not (or the run did not end), 2 for a
// file that is not a replay of this game or is damaged, with one line.
int RunReplayFile(const std::string& file, std::ostream& out, std::ostream& err);

// `leafhop replay list [--data-dir DIR]`, `leafhop replay export NAME FILE [--data-dir DIR]`.
// The words after "replay". Exit code 0 done, 1 refused, 2 a usage mistake.
int RunReplayTool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app

#pragma once

#include <cstdint>
#include <string>

#include "run/Replay.h"

namespace content {

// What playing a replay gave: where its run ended, or that it never did.
struct PlaybackResult {
    bool ended = false;
    int32_t score = 0;
    uint64_t frames = 0;
    uint64_t fingerprint = 0;
    // Empty, or one line: why the replay could not be played.
    std::string error;
};

// Plays a replay headless from the state it holds, on an engine of its own and a scratch data
// folder: nothing of the player's is read or written.
// The run's own events (its end, quests) are not sent again; `watched` (a player watched it)
// sends "replay_watched" with its score.
PlaybackResult PlayReplay(const run::Replay& replay, bool watched = false);

}  // namespace content

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "run/Replay.h"

namespace engine {
class Engine;
}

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

// A replay played frame by frame from the state it holds, on an engine of its own and a
// scratch data folder: nothing of the player's is read or written while it lives.
// The run's own events (its end, quests) are not sent again; `watched` (a player watches it)
// sends "replay_watched" with its score.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(const run::Replay& replay, bool watched = false);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Empty, or why it cannot be played; nothing plays then.
    const std::string& error() const;
    // The engine the run plays on, to draw it.
    engine::Engine& engine();
    const run::Replay& replay() const;

    // One frame of the watcher's: none while paused, two of the run at double speed. Once the
    // run is over its last screen goes on as it did for the player (its card comes in, its
    // rows fill), with no input and nothing more counted. False when no frame was played.
    bool Tick();
    // Plays the rest at once.
    void SkipToEnd();
    void SetPaused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    void SetDoubleSpeed(bool on) { doubleSpeed_ = on; }
    bool doubleSpeed() const { return doubleSpeed_; }
    // The run ended, or cannot go on.
    bool done() const;
    uint64_t frame() const;

    PlaybackResult Result() const;

  private:
    // One recorded frame; false when there is none left.
    bool StepFrame();

    struct State;
    std::unique_ptr<State> s_;
    bool paused_ = false;
    bool doubleSpeed_ = false;
};

// How this game shows a run to the player (the window opens one of its own to play it in);
// empty where none can be shown, and no "Watch" is offered there.
using ReplayViewer = std::function<void(const run::Replay&)>;
ReplayViewer& InstalledReplayViewer();

// Plays a replay to its end at once (the headless check).
PlaybackResult PlayReplay(const run::Replay& replay, bool watched = false);

}  // namespace content

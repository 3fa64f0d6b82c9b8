#pragma once

#include <cstdint>
#include <string_view>

#include "host/engine/Engine.h"
#include "run/Replay.h"

namespace run {

// Keeps every run as a replay: what the run starts from when its scene is built, then each
// raw input event with its frame, into buffers sized once, so a frame of play costs no
// allocation; at the run's end the replay is kept beside the save (when `keeps`). Lives on
// the game state's object, across scenes.
class RunRecorder : public engine::ComponentOf<RunRecorder>, public engine::InputListener {
  public:
    // Room for a long run's events; a longer one grows the buffer once in a while.
    static constexpr size_t kEventBytes = 64 * 1024;
    static constexpr std::string_view kRunScene = "Game";

    // A playback records too, to compare its end with the file's, but keeps nothing.
    bool keeps = true;

    // The run's end: its score is final. Takes the fingerprint at this very moment.
    void RunEnded(int32_t score);

    bool recording() const { return recording_; }
    // The last run that ended, with its end filled in.
    const Replay& lastRun() const { return last_; }
    bool hasLastRun() const { return hasLast_; }
    uint64_t runsEnded() const { return runsEnded_; }

    // What a run's end is compared by: every active object of the scene (not those kept across
    // scenes), where it stands and its name.
    static uint64_t SceneFingerprint(const engine::Engine& engine);

    void Heard(const engine::InputEvent& event) override;
    // A run button pressed from outside the frames; one pressed by the game's own interface
    // is heard as the input that pressed it.
    void Commanded(RunCommand command);

  protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void SceneBuilt(std::string_view name);

    Replay current_;
    Replay last_;
    ReplayEvents::Writer writer_;
    uint64_t startFrame_ = 0;
    double lastDelta_ = 0.0;
    int32_t lastWidth_ = 0, lastHeight_ = 0;
    bool recording_ = false;
    bool hasLast_ = false;
    uint64_t runsEnded_ = 0;
};

// Adds the recorder to the game state's object, once.
RunRecorder& AddRunRecorder(engine::SceneObject& gameState);

}  // namespace run

#pragma once

#include <memory>
#include <string>

#include "host/engine/Engine.h"
#include "host/render/DrawList.h"
#include "host/render/UiOverlay.h"

namespace content {

class ReplayPlayer;

// What a watcher of a kept run sees over it and presses (content/panels/Replay.json): the
// badge, the speed the run was played at, what the playback is doing, and the buttons to
// pause, play twice as fast, skip to the end and leave. The controls live on an engine of their
// own: the run's engine hears only the run's recorded input, and the watcher's touches press
// nothing of the run.
class ReplayControls {
  public:
    // In the run's language; the player must outlive the controls.
    explicit ReplayControls(ReplayPlayer& player);
    ~ReplayControls();
    ReplayControls(const ReplayControls&) = delete;
    ReplayControls& operator=(const ReplayControls&) = delete;

    // Where the window's events go: its touches and its size.
    engine::Engine& engine() { return e_; }

    // One frame of the controls: a press runs its operation, then every text and look says what
    // the playback does now.
    void Frame(double seconds);
    // Over the run: an overlay of the run's drawer.
    void AppendTo(render::DrawList& list) { overlay_.AppendTo(list); }

    // What the buttons and the keys do.
    void TogglePause();
    void ToggleFast();
    void SkipToEnd();
    void Leave() { leave_ = true; }
    bool leaveAsked() const { return leave_; }

  private:
    void Show();

    ReplayPlayer& player_;
    engine::Engine e_;
    render::UiOverlay overlay_{e_};
    bool leave_ = false;
};

}  // namespace content

#pragma once

#include <memory>

#include "host/audio/AudioOutput.h"
#include "host/audio/AudioSource.h"
#include "host/audio/ClipLibrary.h"

namespace audio {

// The output and the clips the game's sources share.
class AudioSystem {
  public:
    explicit AudioSystem(std::shared_ptr<AudioOutput> output);

    AudioOutput& Output() { return *output; }
    const std::shared_ptr<AudioOutput>& SharedOutput() const { return output; }
    ClipLibrary& Clips() { return clips; }

    std::unique_ptr<AudioSource> CreateSource();

    // The one music source: it loops, and keeps playing across scene loads.
    AudioSource& Music();

  private:
    std::shared_ptr<AudioOutput> output;
    ClipLibrary clips;
    std::unique_ptr<AudioSource> music;
};

// The process-wide system: headless until the desktop installs its own at start-up. Sources
// keep their output alive, so one made before a switch stays valid (and stays on the old one).
// Its clips come from content/sounds relative to the working directory unless told otherwise
// (System().Clips().SetFolder(...)).
AudioSystem& System();
void InstallSystem(std::unique_ptr<AudioSystem> system);

}  // namespace audio

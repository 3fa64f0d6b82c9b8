#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/audio/AudioPlayer.h"
#include "host/audio/SoundClip.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}

namespace ui {

// One named sound of the content: its clip and how loud and high it plays. `source` is made
// by the manager when it is created.
struct Sound {
    std::string name;
    audio::ClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    engine::Handle<audio::AudioPlayer> source;
};

// Plays every sound of the game by name. Effects follow the saved sound setting each time
// they play; the menu music always plays and is muted instead, so switching sound back on
// brings it in where it is rather than from the start.
class AudioManager : public engine::ComponentOf<AudioManager> {
  public:
    static constexpr std::string_view kMusicName = "MenuMusic";

    std::vector<Sound> sounds;
    bool isMute = false;
    // The music, once it has been played.
    Sound music;

    void Play(std::string_view name);
    void ToggleMute();

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;

  private:
    progress::MainManager* State();

    engine::Handle<progress::MainManager> mainManager;
};

}  // namespace ui

#include "ui/AudioManager.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"

namespace ui {

void AudioManager::Created() {
    mainManager = engine().Find<progress::MainManager>();
    for (Sound& s : sounds) {
        auto& player = object().AddComponent<audio::AudioPlayer>();
        player.SetClip(s.clip);
        player.SetVolume(s.volume);
        player.SetPitch(s.pitch);
        // The music runs under every screen, so it loops; effects play once.
        player.SetLoop(s.name == kMusicName);
        s.source = &player;
    }
}

progress::MainManager* AudioManager::State() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    return mainManager.Get();
}

void AudioManager::Play(std::string_view name) {
    Sound* found = nullptr;
    for (Sound& s : sounds) {
        if (s.name == name) {
            found = &s;
            break;
        }
    }
    // Without a game state there is no saved setting to obey; sound stays on.
    const progress::MainManager* state = State();
    const bool soundOn = state == nullptr || state->isSoundOn;
    isMute = !soundOn;
    if (found == nullptr) {
        engine::Log("Sound is not found");
        return;
    }
    audio::AudioPlayer* source = found->source.Get();
    if (source == nullptr) return;
    if (soundOn && found->name != kMusicName) source->Play();
    if (found->name == kMusicName) {
        // Muted before it starts, so not one sample leaks out with sound off.
        source->SetMute(isMute);
        source->Play();
        music = *found;
    }
}

void AudioManager::ToggleMute() {
    isMute = !isMute;
    if (audio::AudioPlayer* source = music.source.Get()) source->SetMute(isMute);
}

void AudioManager::Handles(engine::HandleVisitor& map) {
    for (Sound& s : sounds) map(s.source);
    map(music.source);
}

}  // namespace ui

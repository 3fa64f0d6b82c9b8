#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/audio/AudioSource.h"
#include "host/engine/Component.h"

namespace audio {

// An audio source on a scene object, playing through the process-wide audio system. A copy of
// the object gets a source of its own with the same clip and settings.
class AudioPlayer : public engine::ComponentOf<AudioPlayer> {
  public:
    AudioPlayer();
    AudioPlayer(const AudioPlayer& other);
    ~AudioPlayer() override;

    // A clip of the sound folder by name (content/sounds/<name>.json).
    void SetClip(std::string_view clipName);
    void SetClip(ClipPtr clip);
    const ClipPtr& GetClip() const { return source->GetClip(); }

    void SetVolume(float v) { source->SetVolume(v); }
    float Volume() const { return source->Volume(); }
    void SetPitch(float p) { source->SetPitch(p); }
    float Pitch() const { return source->Pitch(); }
    void SetMute(bool m) { source->SetMute(m); }
    bool Mute() const { return source->Mute(); }
    void SetLoop(bool l) { source->SetLoop(l); }
    bool Loop() const { return source->Loop(); }

    void Play() { source->Play(); }
    void Stop() { source->Stop(); }
    bool IsPlaying() const { return source->IsPlaying(); }

  protected:
    void Frame() override { source->StartIfMade(); }
    void Destroyed() override { source->Stop(); }

  private:
    std::unique_ptr<AudioSource> source;
};

}  // namespace audio

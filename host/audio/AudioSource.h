#pragma once

#include <memory>

#include "host/audio/AudioOutput.h"

namespace audio {

// One playing voice with its clip and settings. Volume and mute apply at once, also to a sound
// that is playing; pitch takes effect at the next Play.
class AudioSource {
  public:
    explicit AudioSource(std::shared_ptr<AudioOutput> output);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(ClipPtr clip);
    const ClipPtr& GetClip() const { return clip; }

    void SetVolume(float v);  // clamped to [0, 1]
    float Volume() const { return volume; }
    void SetPitch(float p);  // clamped to [0.1, 4]
    float Pitch() const { return pitch; }
    void SetMute(bool m);
    bool Mute() const { return mute; }
    void SetLoop(bool l) { loop = l; }
    bool Loop() const { return loop; }

    // From the start; a sound still playing is restarted. A clip still in the making starts
    // once it is made (at a StartIfMade).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Starts a sound asked for while its clip was being made, once it is; call every frame.
    void StartIfMade() {
        if (playWhenMade && clip && clip->Made()) Play();
    }

  private:
    std::shared_ptr<AudioOutput> output;
    int voice;
    ClipPtr clip;
    ClipPtr pitched;  // clip at pitchedFor, made when first played at that pitch
    float pitchedFor = 0;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool playWhenMade = false;
};

}  // namespace audio

#pragma once

#include <string_view>

#include "host/audio/SoundClip.h"

namespace audio {

// What a source asks of its output when it starts.
struct PlayRequest {
    ClipPtr clip;  // already at the source's pitch
    float volume = 1;
    float pitch = 1;  // for the record; the clip carries it
    bool muted = false;
    bool loop = false;
};

// A sound backend: numbered voices, each playing one clip at a time.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    virtual std::string_view Name() const = 0;
    virtual int OpenVoice() = 0;
    virtual void CloseVoice(int voice) = 0;
    // Plays from the start, cutting off whatever the voice was playing.
    virtual void Start(int voice, const PlayRequest& request) = 0;
    virtual void Stop(int voice) = 0;
    // Volume and mute of a voice that is already playing.
    virtual void SetLevel(int voice, float volume, bool muted) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

}  // namespace audio

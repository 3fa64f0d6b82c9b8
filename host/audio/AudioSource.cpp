/*
 * Turns a clip and its settings into calls on one output voice, held from constructor to
 * destructor. Play starts the voice, or only sets playWhenMade while the clip is being made, and
 * StartIfMade then calls Play again.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>

namespace audio {

// Members initialise in declaration order, so output must stay declared before voice.
AudioSource::AudioSource(std::shared_ptr<AudioOutput> out)
    : output(std::move(out)), voice(output->OpenVoice()) {}

AudioSource::~AudioSource() {
    output->CloseVoice(voice);
}

void AudioSource::SetClip(ClipPtr c) {
    // Setting the same clip again keeps a waiting play and the pitched copy.
    if (c == clip) return;
    clip = std::move(c);
    playWhenMade = false;
    pitched.reset();
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.f, 1.f);
    output->SetLevel(voice, volume, mute);
}

void AudioSource::SetPitch(float p) {
    pitch = std::clamp(p, 0.1f, 4.f);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    output->SetLevel(voice, volume, mute);
}

void AudioSource::Play() {
    playWhenMade = false;
    if (!clip) return;
    if (!clip->Made()) {
        playWhenMade = true;
        return;
    }
    ClipPtr toPlay = clip;
    if (pitch != 1.f) {
        // Repeated plays at one pitch resample once; a new clip or pitch makes a new copy.
        if (!pitched || pitchedFor != pitch) {
            pitched = Pitched(*clip, pitch);
            pitchedFor = pitch;
        }
        toPlay = pitched;
    }
    output->Start(voice, {toPlay, volume, pitch, mute, loop});
}

void AudioSource::Stop() {
    playWhenMade = false;
    output->Stop(voice);
}

bool AudioSource::IsPlaying() const {
    return playWhenMade || output->IsPlaying(voice);
}

}  // namespace audio

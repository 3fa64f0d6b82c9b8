/*
 * Forwards to one AudioSource, opened on the audio system that is current at construction; a copy
 * takes the clip and settings but not a sound that is playing.
 */
#include "host/audio/AudioPlayer.h"

#include "host/audio/AudioSystem.h"

namespace audio {

AudioPlayer::AudioPlayer() : source(System().CreateSource()) {}

AudioPlayer::AudioPlayer(const AudioPlayer& other)
    : ComponentOf(other), source(System().CreateSource()) {
    source->SetClip(other.source->GetClip());
    source->SetVolume(other.source->Volume());
    source->SetPitch(other.source->Pitch());
    source->SetMute(other.source->Mute());
    source->SetLoop(other.source->Loop());
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::SetClip(std::string_view clipName) {
    // The name is looked up in the system current now, which may be newer than the one the source
    // came from.
    source->SetClip(System().Clips().Load(clipName));
}

void AudioPlayer::SetClip(ClipPtr clip) {
    source->SetClip(std::move(clip));
}

}  // namespace audio

/*
 * Keeps the state of each voice and a log of starts without touching a sound device. A voice
 * number is an index into one vector, and the methods that take a number look it up through Find,
 * so a closed or out-of-range one changes no voice and reads as not playing. There is no clock
 * here: time moves only through Advance.
 */
#include "host/audio/HeadlessAudio.h"

namespace audio {

// Takes the lowest closed slot before growing, so with 0 and 2 open the next voice is 1.
int HeadlessAudio::OpenVoice() {
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (!voices[i].open) {
            voices[i] = Voice{};
            voices[i].open = true;
            return static_cast<int>(i);
        }
    }
    voices.emplace_back().open = true;
    return static_cast<int>(voices.size() - 1);
}

void HeadlessAudio::CloseVoice(int voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

void HeadlessAudio::Start(int voice, const PlayRequest& r) {
    Voice* v = Find(voice);
    if (!v) return;
    // A missing or empty clip lasts 0 seconds: the start is still logged, but the voice does not
    // count as playing, even for a loop.
    const double duration = r.clip ? r.clip->Duration() : 0.0;
    // Its whole room at the first sound, not a little more now and then in the middle of play.
    if (history.capacity() < kHistoryLimit) history.reserve(kHistoryLimit);
    // The older half goes at once, so trimming costs nothing per sound on average.
    if (history.size() >= kHistoryLimit)
        history.erase(history.begin(), history.begin() + kHistoryLimit / 2);
    // A full log of 4096 was just cut to 2048, so this entry becomes the 2049th.
    history.push_back({voice, r.clip ? r.clip->name : std::string(), duration, r.volume, r.pitch,
                       r.muted, r.loop});
    v->playing = duration > 0;
    v->loop = r.loop;
    v->remaining = duration;
    v->volume = r.volume;
    v->muted = r.muted;
}

void HeadlessAudio::Stop(int voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

void HeadlessAudio::SetLevel(int voice, float volume, bool muted) {
    if (Voice* v = Find(voice)) {
        v->volume = volume;
        v->muted = muted;
    }
}

bool HeadlessAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

void HeadlessAudio::Advance(double seconds) {
    for (Voice& v : voices) {
        if (!v.playing || v.loop) continue;
        v.remaining -= seconds;
        if (v.remaining <= 0) v.playing = false;
    }
}

float HeadlessAudio::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.f;
}

bool HeadlessAudio::MutedOf(int voice) const {
    const Voice* v = Find(voice);
    return v && v->muted;
}

// The pointer holds only until OpenVoice grows the vector.
HeadlessAudio::Voice* HeadlessAudio::Find(int voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return nullptr;
    Voice& v = voices[static_cast<std::size_t>(voice)];
    return v.open ? &v : nullptr;
}

const HeadlessAudio::Voice* HeadlessAudio::Find(int voice) const {
    return const_cast<HeadlessAudio*>(this)->Find(voice);
}

}  // namespace audio

/*
 * Stands in for a sound device that may arrive later. Callers get voice numbers that index
 * `voices`, each mapped to a device voice once Connect supplies the output. Until then levels and
 * looping requests are remembered, and Connect replays them.
 */
#include "host/audio/DeferredAudio.h"

#include <utility>

namespace audio {

int DeferredAudio::OpenVoice() {
    std::size_t i = 0;
    while (i < voices.size() && voices[i].open) ++i;
    // Closed slots are reused and not erased, so other voices keep their numbers: with 0, 1 and 2
    // open, closing 1 makes the next call return 1.
    if (i == voices.size()) voices.emplace_back();
    voices[i] = Voice{};
    voices[i].open = true;
    if (device) voices[i].onDevice = device->OpenVoice();
    return static_cast<int>(i);
}

void DeferredAudio::CloseVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (device) device->CloseVoice(v->onDevice);
    *v = Voice{};
}

void DeferredAudio::Start(int voice, const PlayRequest& request) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = request.volume;
    v->muted = request.muted;
    if (!device) {
        // Without a device, a one-shot is dropped, not played late, and it clears a remembered
        // loop, since a start cuts off what the voice was playing.
        v->loop = request.loop ? request : PlayRequest{};
        return;
    }
    device->Start(v->onDevice, request);
    if (request.clip && !request.clip->Silent()) ++starts;
}

void DeferredAudio::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    v->loop = {};
    if (device) device->Stop(v->onDevice);
}

void DeferredAudio::SetLevel(int voice, float volume, bool muted) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    v->muted = muted;
    if (device) device->SetLevel(v->onDevice, volume, muted);
}

bool DeferredAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    return device ? device->IsPlaying(v->onDevice) : v->loop.clip != nullptr;
}

void DeferredAudio::Connect(std::shared_ptr<AudioOutput> output) {
    if (device || !output) return;
    // Set before the loop, because Start forwards to the device only once it is there.
    device = std::move(output);
    for (Voice& v : voices) {
        if (!v.open) continue;
        v.onDevice = device->OpenVoice();
        device->SetLevel(v.onDevice, v.volume, v.muted);
        if (!v.loop.clip) continue;
        PlayRequest request = std::exchange(v.loop, {});
        // Levels may have changed since the request: a loop started at 0.8 and then set to 0.3
        // begins at 0.3.
        request.volume = v.volume;
        request.muted = v.muted;
        Start(static_cast<int>(&v - voices.data()), request);
    }
}

DeferredAudio::Voice* DeferredAudio::Find(int voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return nullptr;
    Voice& v = voices[static_cast<std::size_t>(voice)];
    return v.open ? &v : nullptr;
}

const DeferredAudio::Voice* DeferredAudio::Find(int voice) const {
    return const_cast<DeferredAudio*>(this)->Find(voice);
}

}  // namespace audio

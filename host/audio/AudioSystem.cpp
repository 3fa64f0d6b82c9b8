/*
 * Holds the process-wide system, made on first use, and hands out sources that share its output.
 */
#include "host/audio/AudioSystem.h"

#include "host/audio/HeadlessAudio.h"

namespace audio {
namespace {

std::unique_ptr<AudioSystem>& Current() {
    static std::unique_ptr<AudioSystem> system;
    return system;
}

}  // namespace

AudioSystem::AudioSystem(std::shared_ptr<AudioOutput> out) : output(std::move(out)) {}

std::unique_ptr<AudioSource> AudioSystem::CreateSource() {
    return std::make_unique<AudioSource>(output);
}

AudioSource& AudioSystem::Music() {
    if (!music) {
        music = CreateSource();
        // Looping is set only on creation, so a later SetLoop(false) by a caller lasts.
        music->SetLoop(true);
    }
    return *music;
}

AudioSystem& System() {
    auto& s = Current();
    if (!s) s = std::make_unique<AudioSystem>(std::make_shared<HeadlessAudio>());
    return *s;
}

void InstallSystem(std::unique_ptr<AudioSystem> system) {
    // The old system is destroyed here, so references taken from System() or Music() before must
    // not be kept.
    Current() = std::move(system);
}

}  // namespace audio

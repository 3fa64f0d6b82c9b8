#include "content/Sounds.h"

#include "host/audio/AudioSystem.h"
#include "ui/AudioManager.h"

namespace content {

namespace {

struct Entry {
    const char* name;
    float volume;
    float pitch;
};

// Effects sit a little under the music's tune so a burst of stars never drowns it.
constexpr Entry kSounds[] = {
    {"Move", 0.7f, 1.f},  {"Death", 0.9f, 1.f},  {"CollectCoin", 0.75f, 1.f},
    {"Popup", 0.6f, 1.f}, {"Rescue", 0.8f, 1.f}, {"MenuMusic", 0.8f, 1.f},
};

}  // namespace

void AddSounds(ui::AudioManager& manager) {
    for (const Entry& e : kSounds) {
        ui::Sound s;
        s.name = e.name;
        s.clip = audio::System().Clips().Load(e.name);
        s.volume = e.volume;
        s.pitch = e.pitch;
        manager.sounds.push_back(std::move(s));
    }
}

}  // namespace content

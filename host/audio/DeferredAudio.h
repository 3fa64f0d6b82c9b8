#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/audio/AudioOutput.h"

namespace audio {

// Stands in for a sound device that may only open later: a browser page gets one only after
// the player's first touch, click or key. Until then nothing is heard. Once the device is
// given, every voice moves onto it with its level, and a loop that was playing (the music)
// starts there from its beginning; a short sound asked for before is not played late.
class DeferredAudio final : public AudioOutput {
  public:
    std::string_view Name() const override { return device ? device->Name() : "waiting"; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Start(int voice, const PlayRequest& request) override;
    void Stop(int voice) override;
    void SetLevel(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;

    // Hands the voices over; later calls go straight to `output`. Only the first call counts.
    void Connect(std::shared_ptr<AudioOutput> output);
    const AudioOutput* Device() const { return device.get(); }
    // Sounds started on the device (for the page's tests): what the player could have heard.
    std::size_t StartsOnDevice() const { return starts; }

  private:
    struct Voice {
        bool open = false;
        int onDevice = -1;
        float volume = 1;
        bool muted = false;
        PlayRequest loop;  // a loop playing while there is no device
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::shared_ptr<AudioOutput> device;
    std::vector<Voice> voices;
    std::size_t starts = 0;
};

}  // namespace audio

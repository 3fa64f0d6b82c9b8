#pragma once

#include <string>
#include <vector>

#include "host/audio/AudioOutput.h"

namespace audio {

// Plays nothing and remembers what would have played: the last kHistoryLimit starts at most,
// so a long headless run does not grow with every sound. A voice counts as playing until Stop,
// or until Advance has passed the clip's length (never, for a loop).
class HeadlessAudio final : public AudioOutput {
  public:
    struct Played {
        int voice;
        std::string clip;
        double duration;
        float volume;
        float pitch;
        bool muted;
        bool loop;
    };

    std::string_view Name() const override { return "headless"; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Start(int voice, const PlayRequest& request) override;
    void Stop(int voice) override;
    void SetLevel(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;

    void Advance(double seconds);

    const std::vector<Played>& History() const { return history; }
    static constexpr std::size_t kHistoryLimit = 4096;
    void ClearHistory() { history.clear(); }
    // Current volume and mute of a voice.
    float VolumeOf(int voice) const;
    bool MutedOf(int voice) const;

  private:
    struct Voice {
        bool open = false;
        bool playing = false;
        bool loop = false;
        double remaining = 0;
        float volume = 1;
        bool muted = false;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::vector<Voice> voices;
    std::vector<Played> history;
};

}  // namespace audio

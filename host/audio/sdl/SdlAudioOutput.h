#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "host/audio/AudioOutput.h"

struct Mix_Chunk;

namespace audio {

// Voices are SDL_mixer channels. Clips are converted to the device's 16-bit stereo once and
// kept while a source still holds them.
class SdlAudioOutput final : public AudioOutput {
  public:
    // The SDL output, or (with one log line) a headless one when no sound device opens; the
    // system's default device unless one is named. A device that fails costs no wait: SDL's
    // sound system is left up (idle) rather than shut down, which can block for a tenth of a
    // second; it goes when SDL does.
    static std::shared_ptr<AudioOutput> Open(const char* device = nullptr);
    ~SdlAudioOutput() override;

    std::string_view Name() const override { return "sdl"; }
    int OpenVoice() override;
    void CloseVoice(int voice) override;
    void Start(int voice, const PlayRequest& request) override;
    void Stop(int voice) override;
    void SetLevel(int voice, float volume, bool muted) override;
    bool IsPlaying(int voice) const override;

  private:
    SdlAudioOutput() = default;
    struct Converted {
        ClipPtr clip;  // keeps the key alive
        std::vector<std::int16_t> frames;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const ClipPtr& clip);
    void DropUnused();

    int deviceRate = kSampleRate;
    std::unordered_map<const Clip*, Converted> converted;
    std::vector<bool> voices;  // open flags by channel
};

}  // namespace audio

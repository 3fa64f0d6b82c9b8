#include "host/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "host/audio/HeadlessAudio.h"
#include "host/engine/Log.h"

namespace audio {
namespace {

#ifdef __EMSCRIPTEN__
// A page's sound goes through the browser, which prints nothing of its search.
struct QuietAlsa {};
#else
// ALSA's library prints every step of a failed device search to stderr (nine lines on a machine
// without sound) before SDL reports it; our one line says the same (and the program's start
// line tells the player). SDL loads the library
// itself, so it is reached here the same way, and quietened only while the device is opened.
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) return;
        set_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (set_ != nullptr) set_(&Ignore);
    }
    ~QuietAlsa() {
        if (set_ != nullptr) set_(nullptr);
        // Kept loaded: SDL's audio driver may hold the same library.
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Ignore(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler set_ = nullptr;
};
#endif

}  // namespace

std::shared_ptr<AudioOutput> SdlAudioOutput::Open(const char* device) {
    [[maybe_unused]] QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log(std::string("No sound device (") + SDL_GetError() + "); playing silently");
        return std::make_shared<HeadlessAudio>();
    }
    // allowed_changes = 0: SDL converts to exactly this format, so clips convert one way.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, device, 0) != 0) {
        engine::Log(std::string("No sound device (") + Mix_GetError() + "); playing silently");
        return std::make_shared<HeadlessAudio>();
    }
    std::shared_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) out->deviceRate = freq;
    Mix_AllocateChannels(16);
    out->voices.assign(16, false);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted) Mix_FreeChunk(c.chunk);
    converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlAudioOutput::OpenVoice() {
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (!voices[i]) {
            voices[i] = true;
            return static_cast<int>(i);
        }
    }
    voices.push_back(true);
    Mix_AllocateChannels(static_cast<int>(voices.size()));
    return static_cast<int>(voices.size() - 1);
}

void SdlAudioOutput::CloseVoice(int voice) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    Mix_HaltChannel(voice);
    voices[static_cast<std::size_t>(voice)] = false;
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const ClipPtr& clip) {
    if (auto it = converted.find(clip.get()); it != converted.end()) return it->second.chunk;
    DropUnused();
    Converted c;
    c.clip = clip;
    // Mono float at the clip's rate to stereo 16-bit at the device's rate.
    const double step = static_cast<double>(clip->sampleRate) / deviceRate;
    const auto frames = static_cast<std::size_t>(static_cast<double>(clip->samples.size()) / step);
    c.frames.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto k = std::min(static_cast<std::size_t>(static_cast<double>(i) * step),
                                clip->samples.size() - 1);
        const auto v = static_cast<std::int16_t>(
            std::lround(std::clamp(clip->samples[k], -1.f, 1.f) * 32767.f));
        c.frames[2 * i] = c.frames[2 * i + 1] = v;
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.frames.data()),
                                static_cast<Uint32>(c.frames.size() * sizeof(std::int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    converted.emplace(clip.get(), std::move(c));
    return chunk;
}

void SdlAudioOutput::DropUnused() {
    // Only the cache holds the clip, and no channel plays it: safe to free.
    for (auto it = converted.begin(); it != converted.end();) {
        bool playing = false;
        for (std::size_t ch = 0; ch < voices.size() && !playing; ++ch) {
            playing = Mix_Playing(static_cast<int>(ch)) &&
                      Mix_GetChunk(static_cast<int>(ch)) == it->second.chunk;
        }
        if (!playing && it->second.clip.use_count() == 1) {
            Mix_FreeChunk(it->second.chunk);
            it = converted.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioOutput::Start(int voice, const PlayRequest& r) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    Mix_HaltChannel(voice);
    if (!r.clip || r.clip->Silent()) return;
    Mix_Chunk* chunk = ChunkFor(r.clip);
    if (!chunk) return;
    SetLevel(voice, r.volume, r.muted);
    Mix_PlayChannel(voice, chunk, r.loop ? -1 : 0);
}

void SdlAudioOutput::Stop(int voice) {
    if (voice >= 0 && static_cast<std::size_t>(voice) < voices.size()) Mix_HaltChannel(voice);
}

void SdlAudioOutput::SetLevel(int voice, float volume, bool muted) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return;
    Mix_Volume(
        voice,
        muted ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlAudioOutput::IsPlaying(int voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices.size()) return false;
    return Mix_Playing(voice) != 0;
}

}  // namespace audio

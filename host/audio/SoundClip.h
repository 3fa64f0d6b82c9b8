#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace audio {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1]. An empty clip is silence. A long clip may still be in the making on
// a worker: until Made(), nothing reads its samples.
struct Clip {
    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;
    // Last, so that a clip destroyed while it is being made waits for its worker first.
    std::shared_future<void> making;

    bool Made() const {
        return !making.valid() ||
               making.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    double Duration() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
    bool Silent() const { return samples.empty(); }
};

using ClipPtr = std::shared_ptr<const Clip>;

// The clip played at the given pitch: pitch 2 is an octave up and half as long. Linear
// interpolation is plenty for short synthesized effects.
ClipPtr Pitched(const Clip& clip, float pitch);

}  // namespace audio

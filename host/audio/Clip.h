#pragma once

#include <memory>
#include <string>
#include <vector>

namespace audio {

inline constexpr int kSampleRate = 44100;

// Mono samples in [-1, 1]. An empty clip is silence.
struct Clip {
    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;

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

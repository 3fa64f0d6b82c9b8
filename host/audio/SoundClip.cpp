/*
 * Resamples a clip to change its pitch, stepping through the source by the pitch and blending
 * neighbouring samples.
 */
#include "host/audio/SoundClip.h"

#include <algorithm>
#include <cmath>

namespace audio {

ClipPtr Pitched(const Clip& clip, float pitch) {
    auto out = std::make_shared<Clip>();
    out->name = clip.name;
    out->sampleRate = clip.sampleRate;
    const std::size_t n = clip.samples.size();
    // Written as a negation so that a NaN pitch also gives an empty clip.
    if (n == 0 || !(pitch > 0)) return out;
    if (n == 1) {
        out->samples = clip.samples;
        return out;
    }
    // Five samples at pitch 2 give floor(4 / 2) + 1 = 3, read at 0, 2 and 4.
    const auto length =
        static_cast<std::size_t>(std::floor(static_cast<double>(n - 1) / pitch)) + 1;
    out->samples.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto k = static_cast<std::size_t>(at);
        const double frac = at - static_cast<double>(k);
        const float a = clip.samples[std::min(k, n - 1)];
        const float b = clip.samples[std::min(k + 1, n - 1)];
        out->samples[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace audio

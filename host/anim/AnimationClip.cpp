/*
 * Turns the time since a clip began into property values and puts them on an Appearance.
 * Clip::LocalTime folds the time into one cycle, Track::Sample blends the two keys around it
 * through ApplyEase, and Read and Write link a Property to its Appearance field. The builder
 * methods append or extend tracks and return the clip for chaining, while the Parse functions map
 * names to enum values. Sampling needs keys in time order, which the builders keep by clamping or
 * sorting.
 */
#include "host/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "host/anim/Appearance.h"
#include "host/engine/Motion.h"

namespace anim {

// Progress outside 0 to 1 is clamped, yet the result may leave that range: at t = 0.5 InBack gives
// about -0.088 and OutBack about 1.088.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // A calmer screen: what would overshoot or bounce settles straight at its end.
    if (engine::ReducedMotion()) {
        if (ease == Ease::OutBack || ease == Ease::OutBounce) ease = Ease::OutCubic;
        if (ease == Ease::InBack) ease = Ease::InCubic;
    }
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Hold:
            return t < 1.f ? 0.f : 1.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Ease::InBack:
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
        case Ease::OutBounce: {
            // Four parabolas that reach 1 where they meet, so the curve has no jumps: at t = 1/d
            // the first gives n/(d*d) = 1. For t = 0.5 the second arc applies, t becomes about
            // -0.045 and the result is about 0.766.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.f / d) return n * t * t;
            if (t < 2.f / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

float RestValue(Property p) {
    switch (p) {
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::Scale:
        case Property::Alpha:
            return 1.f;
        default:
            return 0.f;
    }
}

float Read(const Appearance& a, Property p) {
    switch (p) {
        case Property::OffsetX:
            return a.offset.x;
        case Property::OffsetY:
            return a.offset.y;
        case Property::ScaleX:
        case Property::Scale:
            return a.scale.x;
        case Property::ScaleY:
            return a.scale.y;
        case Property::Rotation:
            return a.rotation;
        case Property::Alpha:
            return a.alpha;
    }
    return 0.f;
}

void Write(Appearance& a, Property p, float v) {
    switch (p) {
        case Property::OffsetX:
            a.offset.x = v;
            break;
        case Property::OffsetY:
            a.offset.y = v;
            break;
        case Property::ScaleX:
            a.scale.x = v;
            break;
        case Property::ScaleY:
            a.scale.y = v;
            break;
        case Property::Scale:
            a.scale = {v, v};
            break;
        case Property::Rotation:
            a.rotation = v;
            break;
        case Property::Alpha:
            a.alpha = v;
            break;
    }
}

// With fromCurrent only the first key's value is replaced. For keys 0 at 0 s and 10 at 1 s with
// OutQuad, t = 0.5 gives 7.5; with a startValue of 4 it gives 4 + 6 * 0.75 = 8.5.
float Track::Sample(float t, float startValue) const {
    if (keys.empty()) return startValue;
    auto valueOf = [&](size_t i) { return (i == 0 && fromCurrent) ? startValue : keys[i].value; };
    if (t <= keys.front().time) return valueOf(0);
    if (t >= keys.back().time) return valueOf(keys.size() - 1);
    // Few keys per track: a straight scan beats a search.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    // Since t lies strictly between the first and last key times, the scan has stopped inside the
    // list. Of two keys at the same time, the first ends one stretch and the second starts the
    // next, which makes a jump.
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    float span = b.time - a.time;
    float u = span > 0.f ? (t - a.time) / span : 1.f;
    float e = ApplyEase(b.ease, u);
    float va = valueOf(i - 1);
    return va + (b.value - va) * e;
}

float Clip::duration() const {
    // A set length wins over the keys: a shorter one cuts the motion off, a longer one holds the
    // last pose until the cycle ends.
    if (length > 0.f) return length;
    float d = 0.f;
    for (const Track& t : tracks) d = std::max(d, t.endTime());
    return d;
}

float Clip::LocalTime(float t) const {
    float d = duration();
    // A clip of zero duration, such as one made only with Set, stays at time 0; this also keeps
    // fmod from a zero divisor.
    if (t <= 0.f || d <= 0.f) return 0.f;
    switch (wrap) {
        case WrapMode::Once:
            return std::min(t, d);
        case WrapMode::Loop:
            return std::fmod(t, d);
        case WrapMode::PingPong: {
            // With d = 2 a full cycle lasts 4, and t = 3 folds back to 1.
            float p = std::fmod(t, 2.f * d);
            return p <= d ? p : 2.f * d - p;
        }
    }
    return t;
}

Clip& Clip::Tween(Property p, float from, float to, float seconds, Ease ease, std::string target) {
    // The ease belongs to the second key, since a key's ease shapes the way into it. Negative
    // seconds become 0 to keep the keys in order.
    tracks.push_back({std::move(target), p, {{0.f, from}, {std::max(seconds, 0.f), to, ease}}});
    return *this;
}

Clip& Clip::TweenFromCurrent(Property p, float to, float seconds, Ease ease, std::string target) {
    // The rest value only fills the first key's slot, as Sample uses startValue there.
    Tween(p, RestValue(p), to, seconds, ease, std::move(target));
    tracks.back().fromCurrent = true;
    return *this;
}

Clip& Clip::Set(Property p, float value, std::string target) {
    tracks.push_back({std::move(target), p, {{0.f, value}}});
    return *this;
}

Clip& Clip::Keys(Property p, std::initializer_list<Key> keys, std::string target) {
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    // Motions composed one after another on the same property share one track, or the later
    // one would hide the earlier.
    for (Track& t : tracks) {
        // A fromCurrent track is left alone, because a merged key sorted to its front would lose
        // its value to the start value.
        if (t.target == target && t.property == p && !t.fromCurrent) {
            t.keys.insert(t.keys.end(), keys);
            // Stable, so keys with equal times keep the order they were added in and a jump keeps
            // its direction.
            std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
            return *this;
        }
    }
    Track t{std::move(target), p, keys};
    std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
    tracks.push_back(std::move(t));
    return *this;
}

namespace {
// Matches whole names, case included; out is untouched on failure, so callers keep their default.
template <class E, size_t N>
bool ParseName(std::string_view name, const std::array<std::pair<const char*, E>, N>& table,
               E& out) {
    for (const auto& [n, v] : table) {
        if (name == n) {
            out = v;
            return true;
        }
    }
    return false;
}
}  // namespace

bool ParseProperty(std::string_view name, Property& out) {
    static constexpr std::array<std::pair<const char*, Property>, 7> kTable{{
        {"offsetX", Property::OffsetX},
        {"offsetY", Property::OffsetY},
        {"scaleX", Property::ScaleX},
        {"scaleY", Property::ScaleY},
        {"scale", Property::Scale},
        {"rotation", Property::Rotation},
        {"alpha", Property::Alpha},
    }};
    return ParseName(name, kTable, out);
}

bool ParseEase(std::string_view name, Ease& out) {
    // The size must equal the number of entries: a spare slot would hold a null name, which the
    // comparison in ParseName cannot take.
    static constexpr std::array<std::pair<const char*, Ease>, 12> kTable{{
        {"linear", Ease::Linear},
        {"hold", Ease::Hold},
        {"inQuad", Ease::InQuad},
        {"outQuad", Ease::OutQuad},
        {"inOutQuad", Ease::InOutQuad},
        {"inCubic", Ease::InCubic},
        {"outCubic", Ease::OutCubic},
        {"inOutCubic", Ease::InOutCubic},
        {"inOutSine", Ease::InOutSine},
        {"inBack", Ease::InBack},
        {"outBack", Ease::OutBack},
        {"outBounce", Ease::OutBounce},
    }};
    return ParseName(name, kTable, out);
}

bool ParseWrap(std::string_view name, WrapMode& out) {
    static constexpr std::array<std::pair<const char*, WrapMode>, 3> kTable{{
        {"once", WrapMode::Once},
        {"loop", WrapMode::Loop},
        {"pingPong", WrapMode::PingPong},
    }};
    return ParseName(name, kTable, out);
}

}  // namespace anim

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

class Appearance;

// What a track moves. Offsets are in the units of the object's space (world units for sprites,
// canvas units for interface elements); rotation in degrees; Scale sets both axes.
enum class Property : uint8_t { OffsetX, OffsetY, ScaleX, ScaleY, Scale, Rotation, Alpha };

enum class Ease : uint8_t {
    Linear,
    Hold,  // keeps the previous key's value until this key's time
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

enum class WrapMode : uint8_t { Once, Loop, PingPong };

float ApplyEase(Ease ease, float t);
float RestValue(Property property);
float Read(const Appearance& appearance, Property property);
void Write(Appearance& appearance, Property property, float value);

// One key of a track; `ease` shapes the way into this key from the one before.
struct Key {
    float time = 0.f;
    float value = 0.f;
    Ease ease = Ease::Linear;
};

struct Track {
    // "" moves the animated object itself; otherwise the first descendant with this name.
    std::string target;
    Property property = Property::Alpha;
    std::vector<Key> keys;  // in time order
    // The first key's value is replaced by the value the property had when the state began, so
    // a tween interrupted half-way carries on from where it was instead of jumping.
    bool fromCurrent = false;

    // The value at time t (seconds from the track's start); `startValue` stands in for the
    // first key when `fromCurrent` is set.
    float Sample(float t, float startValue) const;
    float endTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

// A set of tracks played together: once (holding the last pose), looping, or back and forth.
struct Clip {
    std::vector<Track> tracks;
    WrapMode wrap = WrapMode::Once;
    float length = 0.f;  // 0: the latest key's time

    float duration() const;
    // The time within one cycle for a time since the clip began.
    float LocalTime(float t) const;

    // Builders for content written in code.
    Clip& Tween(Property p, float from, float to, float seconds, Ease ease = Ease::OutQuad,
                std::string target = {});
    Clip& TweenFromCurrent(Property p, float to, float seconds, Ease ease = Ease::OutQuad,
                           std::string target = {});
    // Holds one value for as long as the state lasts.
    Clip& Set(Property p, float value, std::string target = {});
    Clip& Keys(Property p, std::initializer_list<Key> keys, std::string target = {});
    Clip& Wrap(WrapMode mode) {
        wrap = mode;
        return *this;
    }
    Clip& Length(float seconds) {
        length = seconds;
        return *this;
    }
};

bool ParseProperty(std::string_view name, Property& out);
bool ParseEase(std::string_view name, Ease& out);
bool ParseWrap(std::string_view name, WrapMode& out);

}  // namespace anim

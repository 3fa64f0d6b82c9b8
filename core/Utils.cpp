#include "core/Utils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace core {

namespace {

// A whole number with at least `minDigits` digits, the sign in front of the zeros ("-05").
std::string Whole(double value, int minDigits) {
    if (value == 0.0) value = 0.0;  // no "-0"
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(value));
    std::string text = digits;
    if (static_cast<int>(text.size()) < minDigits)
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    if (value < 0.0) text.insert(0, 1, '-');
    return text;
}

std::int32_t ToInt32(double value) {
    // Truncates towards zero; values beyond the range stay at its ends.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t Utils::AddSaturated(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

std::int32_t Utils::CurrentTime() {
    using namespace std::chrono;
    double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return ToInt32(seconds);
}

std::string Utils::SecondsToHM(float seconds) {
    // Rounded to the nearest millisecond, halves away from zero.
    double t = std::isfinite(seconds) ? static_cast<double>(seconds) : 0.0;
    double rounded = t * 1000.0 + (t >= 0.0 ? 0.5 : -0.5);
    constexpr double kLimit = 9.2e15;  // far beyond any duration the game shows
    if (rounded > kLimit) rounded = kLimit;
    if (rounded < -kLimit) rounded = -kLimit;
    auto millis = static_cast<std::int64_t>(rounded);
    std::int64_t totalSeconds = millis / 1000;  // truncated towards zero, like the fields
    std::int64_t hours = totalSeconds / 3600;
    std::int64_t minutes = (totalSeconds / 60) % 60;
    std::int64_t secs = totalSeconds % 60;
    return Whole(static_cast<double>(hours), 2) + ":" + Whole(static_cast<double>(minutes), 2) +
           ":" + Whole(static_cast<double>(secs), 2);
}

std::string Utils::TimeToString(float seconds) {
    float t = std::isfinite(seconds) ? seconds : 0.f;
    float minutes = std::floor(t / 60.f);
    float secs = std::floor(std::fmod(t, 60.f));  // keeps the sign of t
    return Whole(minutes, 1) + ":" + Whole(secs, 2);
}

}  // namespace core

#include "host/engine/Motion.h"

#include <utility>

namespace engine {

namespace {

bool reduced = false;

std::function<std::optional<bool>()>& Source() {
    static std::function<std::optional<bool>()> source;
    return source;
}

}  // namespace

bool ReducedMotion() {
    return reduced;
}

void SetReducedMotion(bool on) {
    reduced = on;
}

int ParticleCount(int count) {
    // A third, but a burst still shows: one particle says where something happened.
    if (!reduced || count <= 0) return count;
    const int fewer = count / 3;
    return fewer > 0 ? fewer : 1;
}

std::optional<bool> SystemPrefersReducedMotion() {
    return Source() ? Source()() : std::nullopt;
}

void SetSystemMotionSource(std::function<std::optional<bool>()> source) {
    Source() = std::move(source);
}

}  // namespace engine

/*
 * Drives the engine frame by frame with a fixed time step and reduces a scene to one number. Run
 * feeds the script, asks the caller whether to go on, and then advances the engine; Fingerprint
 * hashes the scene tree from its roots down.
 */
#include "host/platform/HeadlessRunner.h"

#include <cstring>

namespace platform {

uint64_t HeadlessRunner::Run(InputScript* script,
                             const std::function<bool(uint64_t frame)>& beforeFrame) {
    engine_.SetScreenSize(settings_.screenWidth, settings_.screenHeight);
    uint64_t frame = 0;
    while (settings_.frames == 0 || frame < settings_.frames) {
        ++frame;
        if (script)
            script->Feed(frame, engine_.input(), settings_.screenWidth, settings_.screenHeight);
        if (beforeFrame && !beforeFrame(frame)) {
            // The refused frame never reached the engine, so it is not counted: a stop at frame 10
            // returns 9.
            --frame;
            break;
        }
        engine_.Frame(settings_.frameTime);
    }
    return frame;
}

namespace {
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}
void Walk(const engine::SceneObject& o, uint64_t& h) {
    // An inactive object is left out together with its whole subtree.
    if (!o.activeInHierarchy()) return;
    engine::Vec3 p = o.position();
    uint32_t bits[3];
    // The raw bits are hashed, so a difference in the last bit, or 0 against -0, changes the
    // result.
    std::memcpy(&bits[0], &p.x, 4);
    std::memcpy(&bits[1], &p.y, 4);
    std::memcpy(&bits[2], &p.z, 4);
    for (uint32_t b : bits) Mix(h, b);
    for (char c : o.name) Mix(h, static_cast<unsigned char>(c));
    for (size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), h);
}
}  // namespace

uint64_t HeadlessRunner::Fingerprint(const engine::Engine& engine) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < engine.rootCount(); ++i) Walk(engine.root(i), h);
    return h;
}

}  // namespace platform

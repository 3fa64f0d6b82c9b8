#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Frame time is scaled; physics steps are fixed and happen per scaled time, so a time scale of
// 0 stops all movement; real time is never scaled.
class Time {
  public:
    float frameDelta() const { return frameDelta_; }
    float realDelta() const { return realDelta_; }
    // The frame's real time as the backend gave it, before it was rounded to a float.
    double realDeltaExact() const { return realDeltaExact_; }
    float physicsDelta() const { return physicsStep; }
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // 0 while anything holds time, else the rate set with SetScale.
    float scale() const { return holds_.empty() ? scale_ : 0.f; }
    // The rate time runs at when nothing holds it (tests, slow motion). Whatever stops time
    // takes a hold instead, so that two of them never undo each other.
    void SetScale(float s) { scale_ = s < 0.f ? 0.f : s; }

    // Stops time until the hold of that name is given back; the same name twice is one hold.
    void Hold(std::string_view name);
    // Gives a hold back; a name that holds nothing changes nothing.
    void Release(std::string_view name);
    bool HeldBy(std::string_view name) const;
    bool held() const { return !holds_.empty(); }
    const std::vector<std::string>& holds() const { return holds_; }
    // Every hold goes (a scene load: the old scene's holders are gone).
    void ClearHolds() { holds_.clear(); }

    // The clocks as they stand, without the holds (a scene's build clears those anyway): what
    // a recorded run starts from.
    struct Clocks {
        float scale = 1.f;
        float frameDelta = 0.f;
        float realDelta = 0.f;
        double realDeltaExact = 0.0;
        double frameScaled = 0.0;
        double scaledTime = 0.0;
        double realTime = 0.0;
        double physicsAccumulator = 0.0;
        uint64_t frameCount = 0;
        float physicsStep = 0.02f;
        float maxFrameDelta = 1.f / 3.f;
    };
    Clocks clocks() const {
        return {scale_,       frameDelta_, realDelta_,   realDeltaExact_,
                frameScaled_, scaledTime_, realTime_,    physicsAccumulator_,
                frameCount_,  physicsStep, maxFrameDelta};
    }
    void Restore(const Clocks& c) {
        scale_ = c.scale;
        frameDelta_ = c.frameDelta;
        realDelta_ = c.realDelta;
        realDeltaExact_ = c.realDeltaExact;
        frameScaled_ = c.frameScaled;
        scaledTime_ = c.scaledTime;
        realTime_ = c.realTime;
        physicsAccumulator_ = c.physicsAccumulator;
        frameCount_ = c.frameCount;
        physicsStep = c.physicsStep;
        maxFrameDelta = c.maxFrameDelta;
    }

    float physicsStep = 0.02f;
    // Frames per second the desktop loop aims at; the headless runner ignores it.
    int targetFrameRate = 60;
    // Longest scaled frame the physics catches up with, so a stall does not run hundreds of
    // steps at once.
    float maxFrameDelta = 1.f / 3.f;

  private:
    friend class Engine;
    float scale_ = 1.f;
    std::vector<std::string> holds_;
    float frameDelta_ = 0.f;
    // This frame's scaled step at full precision, which the physics catch up with.
    double frameScaled_ = 0.0;
    float realDelta_ = 0.f;
    double realDeltaExact_ = 0.0;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine

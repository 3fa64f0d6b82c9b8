#pragma once

#include <cstdint>

namespace engine {

// Frame time is scaled; physics steps are fixed and happen per scaled time, so a time scale of
// 0 stops all movement; real time is never scaled.
class Time {
  public:
    float frameDelta() const { return frameDelta_; }
    float realDelta() const { return realDelta_; }
    float physicsDelta() const { return physicsStep; }
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }

    float scale() const { return scale_; }
    void SetScale(float s) { scale_ = s < 0.f ? 0.f : s; }

    float physicsStep = 0.02f;
    // Frames per second the desktop loop aims at; the headless runner ignores it.
    int targetFrameRate = 60;
    // Longest scaled frame the physics catches up with, so a stall does not run hundreds of
    // steps at once.
    float maxFrameDelta = 1.f / 3.f;

  private:
    friend class Engine;
    float scale_ = 1.f;
    float frameDelta_ = 0.f;
    float realDelta_ = 0.f;
    double scaledTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
};

}  // namespace engine

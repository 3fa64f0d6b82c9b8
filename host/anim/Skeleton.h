#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/Appearance.h"
#include "host/anim/SkeletonData.h"
#include "host/engine/Component.h"

namespace anim {

// The figure player: one named animation at a time on track 0, with a loop flag, procedural
// motion written into the parts' Appearance; skins by name or by index in the data's list.
class Skeleton : public engine::ComponentOf<Skeleton> {
  public:
    using CompleteListener = std::function<void(std::string_view animation)>;

    std::shared_ptr<const SkeletonData> data;
    bool unscaledTime = false;
    float timeScale = 1.f;
    // Applied when the component is created.
    std::string initialSkin;
    std::string initialAnimation;
    bool initialLoop = true;

    Skeleton() = default;
    explicit Skeleton(std::shared_ptr<const SkeletonData> skeletonData)
        : data(std::move(skeletonData)) {}
    // Copies the data, the settings, the skin and the animation playing; not the listeners.
    Skeleton(const Skeleton& other);

    // Plays `animation` from its start. Only track 0 exists; another track, or an unknown
    // name, is logged and changes nothing.
    bool SetAnimation(int track, std::string_view animation, bool loop);
    std::string_view currentAnimation() const { return animation_; }
    bool looping() const { return loop_; }
    float animationTime() const { return time_; }
    // A non-looping animation has reached its end (it then holds its last pose).
    bool isComplete() const;
    // Whole cycles played by the current animation.
    int completedLoops() const;

    // An unknown name is logged and the current skin kept.
    bool SetSkin(std::string_view name);
    bool SetSkin(size_t index);
    std::string_view currentSkin() const { return skin_; }
    size_t skinCount() const { return data ? data->skins.size() : 0; }
    std::string_view skinName(size_t index) const;

    // Every part back to rest and the skin's attachments back on; the animation carries on from
    // where it is at the next step.
    void ResetToSetupPose();
    // Writes the current pose now, without stepping.
    void Refresh();
    void Advance(float seconds);

    int OnComplete(CompleteListener listener);
    void RemoveCompleteListener(int id);

  protected:
    void Created() override;
    void Enabled() override;
    void Frame() override;

  private:
    using Pose = std::array<float, 6>;  // offset x, y, scale x, y, rotation, alpha
    struct Part {
        std::string name;
        engine::Handle<Appearance> appearance;
    };

    void BuildParts();
    int PartIndex(const std::string& name) const;
    void ApplySkin();
    void Apply();
    static Pose Rest();
    static Pose Capture(const Appearance& a);

    std::shared_ptr<const SkeletonData> playingData_;  // keeps `playing_` alive if data changes
    const SkeletonData::Animation* playing_ = nullptr;
    std::string animation_;
    std::string skin_;
    bool loop_ = false;
    float time_ = 0.f;
    float mixTime_ = 0.f;
    bool mixing_ = false;
    bool partsBuilt_ = false;
    const SkeletonData* partsFor_ = nullptr;
    std::vector<Part> parts_;
    std::vector<Pose> pose_;
    std::vector<Pose> mixFrom_;
    std::vector<int> trackPart_;  // per track of the playing animation
    struct Listener {
        int id;
        CompleteListener call;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace anim

/*
 * Plays one animation of a SkeletonData on an object and its descendants by writing into their
 * Appearance. BuildParts resolves the part names to objects once per data, and pose_, mixFrom_ and
 * trackPart_ hold indices or entries that follow that list. Each frame Advance moves the clock,
 * Apply samples the tracks and blends from the captured pose, and then the completion listeners
 * run. Skins take a separate path through ApplySkin, which writes only sprite and tint, so motion
 * and dressing do not disturb each other.
 */
#include "host/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace anim {
namespace {

// Searches depth first and returns the first match, so a deep descendant of an early child wins
// over a later direct child. The root itself is not tested.
engine::SceneObject* FindBoneObject(engine::SceneObject& root, std::string_view name) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        engine::SceneObject& c = root.child(i);
        if (c.name == name) return &c;
        if (auto* found = FindBoneObject(c, name)) return found;
    }
    return nullptr;
}

// Gives a property's place in a Pose. Scale shares the x slot, and Apply fills the y slot for it
// separately.
size_t Slot(Property p) {
    switch (p) {
        case Property::OffsetX:
            return 0;
        case Property::OffsetY:
            return 1;
        case Property::ScaleX:
        case Property::Scale:
            return 2;
        case Property::ScaleY:
            return 3;
        case Property::Rotation:
            return 4;
        case Property::Alpha:
            return 5;
    }
    return 0;
}

}  // namespace

// The part list stays empty, since its handles refer to the source's objects; the copy finds its
// own on the first BuildParts. Copying playingData_ beside playing_ keeps the raw pointer valid. A
// blend under way is not carried over.
Skeleton::Skeleton(const Skeleton& o)
    : ComponentOf<Skeleton>(o),
      data(o.data),
      unscaledTime(o.unscaledTime),
      timeScale(o.timeScale),
      initialSkin(o.initialSkin),
      initialAnimation(o.initialAnimation),
      initialLoop(o.initialLoop),
      playingData_(o.playingData_),
      playing_(o.playing_),
      animation_(o.animation_),
      skin_(o.skin_),
      loop_(o.loop_),
      time_(o.time_) {}

Skeleton::Pose Skeleton::Rest() {
    return {0.f, 0.f, 1.f, 1.f, 0.f, 1.f};
}

Skeleton::Pose Skeleton::Capture(const Appearance& a) {
    return {a.offset.x, a.offset.y, a.scale.x, a.scale.y, a.rotation, a.alpha};
}

void Skeleton::BuildParts() {
    // Identity of the data decides, so assigning another SkeletonData rebuilds the list at next
    // use, while children added or renamed later are not looked up again.
    if (partsBuilt_ && partsFor_ == data.get()) return;
    partsBuilt_ = true;
    partsFor_ = data.get();
    parts_.clear();
    if (!data) return;
    auto add = [&](const std::string& name) {
        // Several tracks and attachments can name one part, but it gets a single entry. An empty
        // name means the object itself.
        if (PartIndex(name) >= 0) return;
        engine::SceneObject* o = name.empty() ? &object() : FindBoneObject(object(), name);
        // A part the figure lacks stays in the list, unbound, so indices stay stable.
        parts_.push_back({name, o ? engine::Handle<Appearance>(&Appearance::Ensure(*o))
                                  : engine::Handle<Appearance>()});
    };
    size_t mostTracks = 0;
    for (const auto& a : data->animations) {
        for (const Track& t : a.clip.tracks) add(t.target);
        mostTracks = std::max(mostTracks, a.clip.tracks.size());
    }
    // Sized for the longest animation, so switching animations later allocates nothing.
    trackPart_.reserve(mostTracks);
    for (const auto& s : data->skins)
        for (const auto& at : s.attachments) add(at.part);
    // Each part's sprite is given room for the longest drawing any skin puts there, so a pooled
    // figure dressed anew each time it is handed out allocates nothing.
    for (const auto& s : data->skins)
        for (const auto& at : s.attachments)
            if (Appearance* a = parts_[static_cast<size_t>(PartIndex(at.part))].appearance.Get())
                a->sprite.reserve(at.sprite.size());
    pose_.assign(parts_.size(), Rest());
    mixFrom_.assign(parts_.size(), Rest());
    // The animation can already be playing when the list is rebuilt, as in a copy or after a
    // change of data, so its tracks need fresh indices. A target that the new list lacks becomes
    // -1 and Apply skips it.
    if (playing_) {
        trackPart_.clear();
        for (const Track& t : playing_->clip.tracks) trackPart_.push_back(PartIndex(t.target));
    }
}

int Skeleton::PartIndex(const std::string& name) const {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Skeleton::SetAnimation(int track, std::string_view name, bool loop) {
    if (track != 0) {
        engine::LogError("skeleton on \"" + object().name + "\" plays on track 0 only; \"" +
                         std::string(name) + "\" was asked for track " + std::to_string(track));
        return false;
    }
    const SkeletonData::Animation* a = data ? data->FindAnimation(name) : nullptr;
    if (!a) {
        engine::LogError("skeleton on \"" + object().name + "\" has no animation \"" +
                         std::string(name) + "\"");
        return false;
    }
    // Has to come before the capture below, since it gives mixFrom_ its size.
    BuildParts();
    // Blend from wherever the parts are now.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (const Appearance* ap = parts_[i].appearance.Get()) mixFrom_[i] = Capture(*ap);
    // Reads playing_ before it is replaced: the first animation has nothing to blend from and
    // shows at once.
    mixing_ = playing_ != nullptr && data->mixSeconds > 0.f;
    mixTime_ = 0.f;
    playingData_ = data;
    playing_ = a;
    animation_ = a->name;
    loop_ = loop;
    time_ = 0.f;
    trackPart_.clear();
    for (const Track& t : a->clip.tracks) trackPart_.push_back(PartIndex(t.target));
    // Writes the pose without waiting for a frame. When blending, the weight is still 0, so the
    // parts stay at the captured pose and do not jump.
    Apply();
    return true;
}

bool Skeleton::isComplete() const {
    return playing_ && !loop_ && time_ >= playing_->clip.duration();
}

int Skeleton::completedLoops() const {
    if (!playing_) return 0;
    float d = playing_->clip.duration();
    // A clip without length counts as one finished cycle, which also avoids dividing by zero.
    if (d <= 0.f) return 1;
    // With a 1 s clip, 2.5 s of play gives 2.
    return static_cast<int>(std::floor(time_ / d));
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkeletonData::Skin* s = data ? data->FindSkin(name) : nullptr;
    if (!s) {
        engine::LogError("skeleton on \"" + object().name + "\" has no skin \"" +
                         std::string(name) + "\"; keeping \"" + skin_ + "\"");
        return false;
    }
    skin_ = s->name;
    ApplySkin();
    return true;
}

bool Skeleton::SetSkin(size_t index) {
    if (!data || index >= data->skins.size()) {
        engine::LogError("skeleton on \"" + object().name + "\" has no skin number " +
                         std::to_string(index) + "; keeping \"" + skin_ + "\"");
        return false;
    }
    // Goes through the name because skin_ stores a name, which ApplySkin looks up again later.
    return SetSkin(data->skins[index].name);
}

std::string_view Skeleton::skinName(size_t index) const {
    if (!data || index >= data->skins.size()) return {};
    return data->skins[index].name;
}

// Dresses each part from the current skin and strips parts that only other skins use, so nothing
// of the previous skin remains. If no skin matches, all skinned parts are stripped.
void Skeleton::ApplySkin() {
    BuildParts();
    const SkeletonData::Skin* s = data ? data->FindSkin(skin_) : nullptr;
    for (Part& p : parts_) {
        Appearance* a = p.appearance.Get();
        if (!a) continue;
        const SkeletonData::Attachment* found = nullptr;
        if (s)
            for (const auto& at : s->attachments)
                if (at.part == p.name) found = &at;
        // Without data BuildParts leaves no parts, so this loop body, which reads `data` directly,
        // does not run.
        bool skinned = false;
        for (const auto& other : data->skins)
            for (const auto& at : other.attachments) skinned = skinned || at.part == p.name;
        if (!skinned) continue;  // parts no skin touches keep their own look
        // Assigned in place (cleared, not replaced): a part re-dressed each time its pooled
        // figure is handed out keeps the room it has.
        if (found)
            a->sprite.assign(found->sprite);
        else
            a->sprite.clear();
        a->tint = found ? found->tint : engine::Color{};
    }
}

void Skeleton::ResetToSetupPose() {
    BuildParts();
    for (size_t i = 0; i < parts_.size(); ++i) {
        // The blend source is reset too, so that no old pose can return. time_ is left alone.
        pose_[i] = mixFrom_[i] = Rest();
        if (Appearance* a = parts_[i].appearance.Get()) a->ResetMotion();
    }
    mixing_ = false;
    ApplySkin();
}

void Skeleton::Refresh() {
    Apply();
}

void Skeleton::Apply() {
    BuildParts();
    // Starting from rest means a property the new animation does not move returns to rest instead
    // of keeping what the last one left.
    for (Pose& p : pose_) p = Rest();
    if (playing_) {
        float d = playing_->clip.duration();
        float t = time_;
        // The loop flag given to SetAnimation decides how time wraps; the clip's own wrap mode is
        // not consulted.
        if (d > 0.f) t = loop_ ? std::fmod(time_, d) : std::min(time_, d);
        const auto& tracks = playing_->clip.tracks;
        for (size_t i = 0; i < tracks.size() && i < trackPart_.size(); ++i) {
            int part = trackPart_[i];
            if (part < 0) continue;
            const Track& tr = tracks[i];
            // Tracks marked fromCurrent start from the rest value here; carrying on from the
            // present pose is the blend's work.
            float v = tr.Sample(t, RestValue(tr.property));
            Pose& p = pose_[static_cast<size_t>(part)];
            // When two tracks drive the same slot of a part, the later one in the clip wins.
            p[Slot(tr.property)] = v;
            if (tr.property == Property::Scale) p[3] = v;
        }
    }
    float w = 1.f;
    // With mixSeconds 0.2 and 0.05 s elapsed the weight is 0.25, so a scale going from 1.2 to 1 is
    // written as 1.15. Angles blend as plain numbers, not by the shorter way round.
    if (mixing_ && data && data->mixSeconds > 0.f) w = std::min(1.f, mixTime_ / data->mixSeconds);
    for (size_t i = 0; i < parts_.size(); ++i) {
        Appearance* a = parts_[i].appearance.Get();
        if (!a) continue;
        Pose p = pose_[i];
        if (w < 1.f)
            for (size_t k = 0; k < p.size(); ++k)
                p[k] = mixFrom_[i][k] + (p[k] - mixFrom_[i][k]) * w;
        a->offset = {p[0], p[1]};
        a->scale = {p[2], p[3]};
        a->rotation = p[4];
        a->alpha = p[5];
    }
    if (w >= 1.f) mixing_ = false;
}

void Skeleton::Advance(float seconds) {
    if (!playing_) return;
    // Negative time counts as zero before scaling. The blend below runs on the same scaled time as
    // the animation.
    seconds = std::max(seconds, 0.f) * timeScale;
    const float d = playing_->clip.duration();
    const bool wasComplete = isComplete();
    const int loopsBefore = completedLoops();
    time_ += seconds;
    mixTime_ += seconds;
    Apply();
    // A step that crosses several cycles reports once: going from 0.5 s to 3.1 s in a 1 s loop
    // raises the count from 0 to 3 but calls each listener one time. A non-looping animation
    // reports only on the step that reaches its end.
    bool completed = loop_ ? completedLoops() > loopsBefore : (!wasComplete && time_ >= d);
    if (!completed || listeners_.empty()) return;
    std::string name = animation_;  // a listener may start another animation
    // Goes by index and rereads the size, because a listener may add others and move the vector's
    // storage. One added during the pass is called in it as well.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i].call) continue;
        // Calls a copy, so a listener that removes itself does not destroy the function while it
        // runs.
        CompleteListener call = listeners_[i].call;
        call(name);
    }
    // Removed entries are dropped only after the pass, so that indices do not shift during it.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return !l.call; }),
                     listeners_.end());
}

int Skeleton::OnComplete(CompleteListener listener) {
    int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Skeleton::RemoveCompleteListener(int id) {
    // Only empties the entry, which makes removal from inside a listener possible; Advance erases
    // it later. An unknown id does nothing.
    for (auto& l : listeners_)
        if (l.id == id) l.call = nullptr;
}

void Skeleton::Created() {
    // Find the parts now, while the pool makes its stock, not at the first hand-out in play.
    BuildParts();
    // The initial settings apply only where nothing is set, so a copy keeps the skin and animation
    // it took from its source.
    if (!initialSkin.empty() && skin_.empty()) SetSkin(initialSkin);
    if (!initialAnimation.empty() && !playing_) SetAnimation(0, initialAnimation, initialLoop);
}

void Skeleton::Enabled() {
    // Writes the pose on enabling, so the figure does not show an old one until its next frame.
    if (playing_) Apply();
}

void Skeleton::Frame() {
    const engine::Time& time = engine().time();
    // Real time is capped at the longest frame allowed, so a stall does not jump the animation far
    // ahead.
    Advance(unscaledTime ? std::min(time.realDelta(), time.maxFrameDelta) : time.frameDelta());
}

}  // namespace anim

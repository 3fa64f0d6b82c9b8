/*
 * Stores skins and animations by name and builds a ready-made set of figure motions. The functions
 * in `motion` add keyed tracks to a Clip they are given, so several can be layered on one clip,
 * and StockFigure combines them into named animations. Times are fractions of the length `s`, and
 * offsets are fractions of the height `h`, so one motion fits figures of different size and pace.
 * Rotations are in degrees, counter-clockwise when positive.
 */
#include "host/anim/SkeletonData.h"

#include <utility>

namespace anim {

// A known name has its attachments replaced in place, so the indices of the skins do not change; a
// new name goes at the end.
SkeletonData& SkeletonData::AddSkin(std::string name, std::vector<Attachment> attachments) {
    for (Skin& s : skins) {
        if (s.name == name) {
            s.attachments = std::move(attachments);
            return *this;
        }
    }
    skins.push_back({std::move(name), std::move(attachments)});
    return *this;
}

// Replaces the clip under a known name, which lets a caller swap one stock animation and keep the
// others.
SkeletonData& SkeletonData::AddAnimation(std::string name, Clip clip) {
    for (Animation& a : animations) {
        if (a.name == name) {
            a.clip = std::move(clip);
            return *this;
        }
    }
    animations.push_back({std::move(name), std::move(clip)});
    return *this;
}

// The pointer leads into the vector, and adding a new skin can move its storage, so look it up
// again after AddSkin.
const SkeletonData::Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

// Skeleton keeps this pointer while it plays, so new animations should be added before the data is
// in use: growing the vector can leave the pointer dangling.
const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace motion {

using P = Property;
using E = Ease;

// One breath of length s. Each track ends on the value it began with, so the clip loops without a
// jump. The body widens as it shortens and narrows as it stretches, and the head rises along with
// the stretch: for h = 2 by 0.04.
void Breathe(Clip& c, float h, float s) {
    const float m = s * 0.5f;
    c.Keys(P::ScaleY, {{0, 1}, {m, 1.04f, E::InOutSine}, {s, 1, E::InOutSine}}, parts::kBody);
    c.Keys(P::ScaleX, {{0, 1}, {m, 0.98f, E::InOutSine}, {s, 1, E::InOutSine}}, parts::kBody);
    c.Keys(P::OffsetY, {{0, 0}, {m, 0.02f * h, E::InOutSine}, {s, 0, E::InOutSine}}, parts::kHead);
    c.Keys(P::Rotation, {{0, 0}, {m, 5, E::InOutSine}, {s, 0, E::InOutSine}}, parts::kEarLeft);
    c.Keys(P::Rotation, {{0, 0}, {m, -5, E::InOutSine}, {s, 0, E::InOutSine}}, parts::kEarRight);
    c.Keys(P::Rotation, {{0, -6}, {m, 6, E::InOutSine}, {s, -6, E::InOutSine}}, parts::kTail);
    c.Keys(P::Rotation, {{0, 0}, {m, 3, E::InOutSine}, {s, 0, E::InOutSine}}, parts::kArmLeft);
    c.Keys(P::Rotation, {{0, 0}, {m, -3, E::InOutSine}, {s, 0, E::InOutSine}}, parts::kArmRight);
}

// One hop from t0 to t0 + s. The peak is a share of the height, largest going up: for h = 2 it is
// 0.76 up, 0.44 down and 0.6 sideways. Apart from the squash at the start, the tracks begin at
// rest, and all of them end there.
void Hop(Clip& c, float h, float s, Direction d, float t0) {
    const float up = d == Direction::Up ? 0.38f : d == Direction::Down ? 0.22f : 0.3f;
    const float lean = d == Direction::Left ? 10.f : d == Direction::Right ? -10.f : 0.f;
    // Maps a fraction of the hop to clip time: with t0 = 0.36 and s = 0.36, at(0.5) is 0.54.
    auto at = [&](float f) { return t0 + f * s; };
    c.Keys(P::OffsetY, {{at(0), 0}, {at(0.5f), up * h, E::OutQuad}, {at(1), 0, E::InQuad}},
           parts::kFigure);
    // Squash before take-off, stretch in the air, squash on landing.
    c.Keys(P::ScaleY,
           {{at(0), 0.86f},
            {at(0.25f), 1.12f, E::OutQuad},
            {at(0.7f), 1, E::InOutQuad},
            {at(0.88f), 0.9f, E::InQuad},
            {at(1), 1, E::OutQuad}},
           parts::kFigure);
    c.Keys(P::ScaleX,
           {{at(0), 1.1f},
            {at(0.25f), 0.92f, E::OutQuad},
            {at(0.7f), 1, E::InOutQuad},
            {at(0.88f), 1.08f, E::InQuad},
            {at(1), 1, E::OutQuad}},
           parts::kFigure);
    // Straight hops add no rotation track, which leaves the figure's rotation free for another
    // motion.
    if (lean != 0.f)
        c.Keys(P::Rotation, {{at(0), 0}, {at(0.35f), lean, E::OutQuad}, {at(1), 0, E::InOutQuad}},
               parts::kFigure);
    c.Keys(P::Rotation, {{at(0), 0}, {at(0.4f), 25, E::OutQuad}, {at(1), 0, E::InOutQuad}},
           parts::kLegLeft);
    c.Keys(P::Rotation, {{at(0), 0}, {at(0.4f), -25, E::OutQuad}, {at(1), 0, E::InOutQuad}},
           parts::kLegRight);
    c.Keys(P::Rotation, {{at(0), 0}, {at(0.4f), -30, E::OutQuad}, {at(1), 0, E::InOutQuad}},
           parts::kEarLeft);
    c.Keys(P::Rotation, {{at(0), 0}, {at(0.4f), 30, E::OutQuad}, {at(1), 0, E::InOutQuad}},
           parts::kEarRight);
}

// Raises the arm to 150 degrees, swings it between 115 and 150, then lowers it. The keys are
// pushed by hand because their number depends on `waves`, and the track is added without merging.
void Wave(Clip& c, float s, int waves, const char* arm) {
    // At least one wave, since the step below divides by the count.
    waves = waves < 1 ? 1 : waves;
    const float raise = s * 0.18f, lower = s * 0.82f;
    // Two steps to a wave fill the time between raising and lowering. For s = 1.2 and two waves:
    // raise 0.216, lower 0.984, step 0.192, so the swings land at 0.408, 0.6, 0.792 and 0.984.
    const float step = (lower - raise) / static_cast<float>(waves * 2);
    Track t{arm, P::Rotation, {{0, 0}, {raise, 150, E::OutBack}}};
    float time = raise;
    for (int i = 0; i < waves; ++i) {
        time += step;
        t.keys.push_back({time, 115, E::InOutSine});
        time += step;
        t.keys.push_back({time, 150, E::InOutSine});
    }
    t.keys.push_back({s, 0, E::InOutQuad});
    c.tracks.push_back(std::move(t));
    // The two equal keys keep the head tilted at 8 degrees for as long as the arm waves.
    c.Keys(P::Rotation, {{0, 0}, {raise, 8, E::InOutSine}, {lower, 8}, {s, 0, E::InOutSine}},
           parts::kHead);
}

// Tips the figure slightly the other way, then over to 90 degrees with a bounce. The last keys are
// not at rest: played without looping, the figure stays down. Tracks that end before s hold their
// last value.
void Fall(Clip& c, float h, float s) {
    c.Keys(P::Rotation, {{0, 0}, {s * 0.1f, -8, E::OutQuad}, {s * 0.55f, 90, E::OutBounce}},
           parts::kFigure);
    c.Keys(P::OffsetY,
           {{0, 0}, {s * 0.2f, 0.15f * h, E::OutQuad}, {s * 0.55f, -0.1f * h, E::InQuad}},
           parts::kFigure);
    // The second key keeps the height at 1 until the fall ends at 0.55 of the length; without it
    // the squash would begin at once.
    c.Keys(P::ScaleY, {{0, 1}, {s * 0.55f, 1}, {s * 0.7f, 0.85f, E::OutQuad}, {s, 0.9f}},
           parts::kFigure);
    c.Keys(P::Rotation, {{0, 0}, {s * 0.3f, 120, E::OutQuad}, {s * 0.6f, 40, E::InOutQuad}},
           parts::kArmLeft);
    c.Keys(P::Rotation, {{0, 0}, {s * 0.3f, -120, E::OutQuad}, {s * 0.6f, -40, E::InOutQuad}},
           parts::kArmRight);
    c.Keys(P::Rotation, {{0, 0}, {s * 0.6f, -15, E::OutQuad}}, parts::kHead);
}

// Spins and grows in from nothing: zero scale, half a turn back, transparent and sunk by 0.3 of
// the height. Every track ends at its rest value, so an idle can follow without a visible change.
// OutBack carries the scale briefly past 1.15 before it settles there.
void Rise(Clip& c, float h, float s) {
    c.Keys(P::Scale, {{0, 0}, {s * 0.55f, 1.15f, E::OutBack}, {s, 1, E::InOutQuad}},
           parts::kFigure);
    c.Keys(P::Rotation, {{0, -180}, {s * 0.65f, 0, E::OutCubic}}, parts::kFigure);
    c.Keys(P::Alpha, {{0, 0}, {s * 0.3f, 1, E::OutQuad}}, parts::kFigure);
    c.Keys(P::OffsetY, {{0, -0.3f * h}, {s * 0.55f, 0.1f * h, E::OutQuad}, {s, 0, E::InOutQuad}},
           parts::kFigure);
}

// Grows the figure upward from flat and narrow while it lifts from 0.3 of the height below its
// place. The axes have separate tracks because their starting values and overshoots differ.
void Emerge(Clip& c, float h, float s) {
    c.Keys(P::ScaleY, {{0, 0}, {s * 0.6f, 1.15f, E::OutBack}, {s, 1, E::InOutQuad}},
           parts::kFigure);
    c.Keys(P::ScaleX, {{0, 0.6f}, {s * 0.6f, 1.05f, E::OutQuad}, {s, 1, E::InOutQuad}},
           parts::kFigure);
    c.Keys(P::OffsetY, {{0, -0.3f * h}, {s * 0.6f, 0, E::OutQuad}}, parts::kFigure);
}

}  // namespace motion

// Builds a new, independent set on each call, with `h` in the same units as the offsets. It has no
// skins; the caller can add them, or replace an animation by adding one under the same name.
std::shared_ptr<SkeletonData> StockFigure(float h) {
    using motion::Direction;
    auto data = std::make_shared<SkeletonData>();

    Clip idle;
    motion::Breathe(idle, h, 1.6f);
    data->AddAnimation("idle", std::move(idle));

    Clip hi;
    motion::Wave(hi, 1.2f, 2);
    // A small jump over the first 0.3 s of the 1.2 s wave; the offset then stays at 0.
    hi.Keys(Property::OffsetY, {{0, 0}, {0.15f, 0.12f * h, Ease::OutQuad}, {0.3f, 0, Ease::InQuad}},
            parts::kFigure);
    data->AddAnimation("hi", std::move(hi));

    const std::pair<const char*, Direction> moves[] = {{"moveUp", Direction::Up},
                                                       {"moveDown", Direction::Down},
                                                       {"moveLeft", Direction::Left},
                                                       {"moveRight", Direction::Right}};
    for (const auto& [name, dir] : moves) {
        Clip c;
        motion::Hop(c, h, 0.3f, dir);
        data->AddAnimation(name, std::move(c));
    }

    Clip death;
    motion::Fall(death, h, 0.8f);
    data->AddAnimation("death", std::move(death));

    Clip back;
    motion::Rise(back, h, 0.9f);
    data->AddAnimation("ressurection", std::move(back));

    Clip happy;
    motion::Hop(happy, h, 0.36f, Direction::Up);
    // Keys merges this hop into the first one's tracks. At 0.36 s both the landing key, scale 1,
    // and the take-off key, 0.86, exist in that order, so the figure snaps into the next squash.
    motion::Hop(happy, h, 0.36f, Direction::Up, 0.36f);
    // Both arms stay up from 0.15 s to 0.85 s and come down by 1 s, after the second hop has
    // landed at 0.72 s.
    happy.Keys(Property::Rotation, {{0, 0}, {0.15f, 150, Ease::OutBack}, {0.85f, 150}, {1, 0}},
               parts::kArmLeft);
    happy.Keys(Property::Rotation, {{0, 0}, {0.15f, -150, Ease::OutBack}, {0.85f, -150}, {1, 0}},
               parts::kArmRight);
    happy.Length(1.f);
    data->AddAnimation("happy", std::move(happy));

    Clip appear;
    motion::Emerge(appear, h, 0.5f);
    data->AddAnimation("appear", std::move(appear));
    return data;
}

}  // namespace anim

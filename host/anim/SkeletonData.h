#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/AnimationClip.h"
#include "host/engine/Color.h"

namespace anim {

// A figure's skins and named animations, shared by every copy of the figure. The figure itself
// is an object whose children are its parts (sprites); animations move the parts through
// their Appearance, with "" standing for the figure's own object. Parts an animation names but
// the figure lacks are skipped, so one stock set of motions serves figures of different builds.
class SkeletonData {
  public:
    struct Attachment {
        std::string part;
        std::string sprite;  // drawn on that part instead of its own sprite
        engine::Color tint;
    };
    struct Skin {
        std::string name;
        std::vector<Attachment> attachments;
    };
    struct Animation {
        std::string name;
        Clip clip;  // the clip's wrap mode is ignored: the loop flag of each play decides
    };

    std::vector<Skin> skins;
    std::vector<Animation> animations;
    // How long a new animation blends from the pose the last one left.
    float mixSeconds = 0.12f;

    SkeletonData& AddSkin(std::string name, std::vector<Attachment> attachments);
    // Replaces an animation of the same name.
    SkeletonData& AddAnimation(std::string name, Clip clip);

    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
};

// Part names the stock motions move.
namespace parts {
inline constexpr const char* kFigure = "";
inline constexpr const char* kBody = "body";
inline constexpr const char* kHead = "head";
inline constexpr const char* kArmLeft = "armLeft";
inline constexpr const char* kArmRight = "armRight";
inline constexpr const char* kLegLeft = "legLeft";
inline constexpr const char* kLegRight = "legRight";
inline constexpr const char* kEarLeft = "earLeft";
inline constexpr const char* kEarRight = "earRight";
inline constexpr const char* kTail = "tail";
}  // namespace parts

// Procedural motions, each adding its tracks to a clip. `height` is the figure's height in the
// units of its space; offsets scale with it.
namespace motion {
enum class Direction { Up, Down, Left, Right };
// A breathing sway, seamless when looped over `seconds`.
void Breathe(Clip& clip, float height, float seconds);
// A jump along an arc with squash on take-off and landing, leaning towards `direction`.
void Hop(Clip& clip, float height, float seconds, Direction direction, float start = 0.f);
// A raised arm waving `waves` times.
void Wave(Clip& clip, float seconds, int waves, const char* arm = parts::kArmRight);
// Tipping over and lying flat.
void Fall(Clip& clip, float height, float seconds);
// Growing out of nothing with a spin and settling.
void Rise(Clip& clip, float height, float seconds);
// Springing up out of the ground.
void Emerge(Clip& clip, float height, float seconds);
}  // namespace motion

// The stock figure: "idle", "hi", "moveUp", "moveDown", "moveLeft", "moveRight", "death",
// "ressurection", "happy" and "appear", made of the motions above. Skins are the content's.
std::shared_ptr<SkeletonData> StockFigure(float height = 1.f);

}  // namespace anim

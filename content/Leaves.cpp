/*
 * Builds the leaf transition from one table of leaves, which both the clips and the scene objects
 * read. LeavesAnimation turns each row into staggered scale and rotation keys and joins four
 * states through the Appearing flag; AddLeaves creates the matching objects and hangs the animator
 * on their common parent. The two halves meet only through object names, so they must walk the
 * same table with the same indices.
 */
#include "content/Leaves.h"

#include <array>
#include <string>

#include "content/Ui.h"
#include "host/uikit/Image.h"
#include "host/uikit/RectTransform.h"

namespace content {

namespace {

struct Leaf {
    // Picture name, handed to ui::Picture.
    const char* sprite;
    // Marks the leaf's middle, since AddLeaves centres the pivot.
    engine::Vec2 at;  // canvas units from the bottom-left
    float size;
    float turn;   // resting rotation
    // Keep within 0 to 0.42: the uncovering starts each leaf at 0.42 minus this, which must not
    // fall below zero.
    float delay;  // into the cover, seconds
};

// Staggered so the screen shuts from the bottom up and opens from the top down; no gap wider
// than a leaf anywhere once they rest.
constexpr std::array<Leaf, 15> kLeaves{{
    {"leaf_green", {120.f, 120.f}, 720.f, 20.f, 0.00f},
    {"leaf_autumn", {620.f, 60.f}, 760.f, -35.f, 0.04f},
    {"leaf_dark", {1000.f, 220.f}, 700.f, 60.f, 0.08f},
    {"leaf_dark", {300.f, 560.f}, 760.f, -70.f, 0.12f},
    {"leaf_green", {860.f, 620.f}, 720.f, 140.f, 0.16f},
    {"leaf_autumn", {80.f, 900.f}, 700.f, 95.f, 0.20f},
    {"leaf_green", {600.f, 960.f}, 780.f, -10.f, 0.22f},
    {"leaf_dark", {1040.f, 1040.f}, 700.f, -120.f, 0.26f},
    {"leaf_autumn", {340.f, 1320.f}, 740.f, 45.f, 0.30f},
    {"leaf_green", {900.f, 1420.f}, 720.f, -60.f, 0.33f},
    {"leaf_dark", {60.f, 1640.f}, 720.f, 170.f, 0.36f},
    {"leaf_green", {560.f, 1780.f}, 760.f, 100.f, 0.39f},
    {"leaf_autumn", {1060.f, 1860.f}, 700.f, -150.f, 0.42f},
    {"leaf_green", {540.f, 520.f}, 520.f, 75.f, 0.18f},
    {"leaf_autumn", {600.f, 1500.f}, 520.f, -100.f, 0.34f},
}};

// Shared by the clips' targets and the created objects; a name built differently on one side would
// leave that leaf without its animation.
std::string LeafName(size_t i) {
    return "Leaf" + std::to_string(i);
}

}  // namespace

std::shared_ptr<const anim::AnimatorDefinition> LeavesAnimation(bool startCovered) {
    using anim::Ease;
    using anim::Property;
    // The latest leaf starts at 0.42 and is full at 0.74, just inside the 0.75 s cover. A longer
    // growth or delay would overrun the clip.
    constexpr float kGrow = 0.32f;

    anim::Clip covered, uncovered, covering, uncovering;
    covered.Set(Property::Alpha, 1.f, "Veil");
    uncovered.Set(Property::Alpha, 0.f, "Veil");
    // The veil holds off for 0.25 s, so the first leaves are seen tumbling in before the screen
    // darkens.
    covering.Keys(Property::Alpha,
                  {{0.f, 0.f}, {0.25f, 0.f}, {kLeavesCoverSeconds, 1.f, Ease::InQuad}}, "Veil");
    uncovering.Keys(Property::Alpha, {{0.f, 1.f}, {0.3f, 0.f, Ease::OutQuad}}, "Veil");
    for (size_t i = 0; i < kLeaves.size(); ++i) {
        const Leaf& leaf = kLeaves[i];
        const std::string name = LeafName(i);
        covered.Set(Property::Scale, 1.f, name);
        uncovered.Set(Property::Scale, 0.f, name);
        covering.Keys(Property::Scale,
                      {{0.f, 0.f}, {leaf.delay, 0.f}, {leaf.delay + kGrow, 1.f, Ease::OutBack}},
                      name);
        covering.Keys(
            Property::Rotation,
            {{0.f, -90.f}, {leaf.delay, -90.f}, {leaf.delay + kGrow, 0.f, Ease::OutCubic}}, name);
        // Blown away from the top down, each spinning off the way it came.
        const float out = 0.42f - leaf.delay;
        // The delay is mirrored: the leaf that came first (0.00) waits until 0.42 and is gone at
        // 0.70, the whole uncover time, while the last (0.42) shrinks at once.
        uncovering.Keys(Property::Scale, {{0.f, 1.f}, {out, 1.f}, {out + 0.28f, 0.f, Ease::InBack}},
                        name);
        uncovering.Keys(Property::Rotation,
                        {{0.f, 0.f}, {out, 0.f}, {out + 0.28f, 120.f, Ease::InQuad}}, name);
    }
    covering.Length(kLeavesCoverSeconds);
    uncovering.Length(kLeavesUncoverSeconds);

    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("Appearing", startCovered);
    // The branches differ only in which resting state is added first; it has to agree with the
    // flag's starting value, or a transition would be due straight away.
    if (startCovered) {
        def->AddState("covered", covered);
        def->AddState("uncovered", uncovered);
    } else {
        def->AddState("uncovered", uncovered);
        def->AddState("covered", covered);
    }
    def->AddState("covering", covering);
    def->AddState("uncovering", uncovering);
    def->AddTransition("uncovered", "covering").When("Appearing", true);
    def->AddTransition("uncovering", "covering").When("Appearing", true);
    // AfterClip holds the resting state back until the movement has played out; the transitions
    // without it follow the flag at once, so a cover can turn back midway.
    def->AddTransition("covering", "covered").When("Appearing", true).AfterClip();
    def->AddTransition("covered", "uncovering").When("Appearing", false);
    def->AddTransition("covering", "uncovering").When("Appearing", false);
    def->AddTransition("uncovering", "uncovered").When("Appearing", false).AfterClip();
    return def;
}

anim::Animator& AddLeaves(engine::Engine& e, bool startCovered) {
    engine::SceneObject& canvas = ui::Canvas(e, "LeavesCanvas", kLeavesOrder);
    engine::SceneObject& layer = ui::Fill(e, canvas, "Leaves");
    ui::Veil(e, layer, ui::palette::kLeaf);
    for (size_t i = 0; i < kLeaves.size(); ++i) {
        const Leaf& leaf = kLeaves[i];
        engine::SceneObject& o =
            ui::Box(e, layer, LeafName(i), {0.f, 0.f}, leaf.at, {leaf.size, leaf.size});
        // Makes the leaf grow and spin about its own middle instead of a corner.
        o.GetComponent<uikit::RectTransform>()->pivot = {0.5f, 0.5f};
        o.localEulerAngles = {0.f, 0.f, leaf.turn};
        ui::Picture(o, leaf.sprite);
    }
    auto& animator = layer.AddComponent<anim::Animator>(LeavesAnimation(startCovered));
    // The cover closes over a paused run too (leaving it from the pause menu).
    animator.unscaledTime = true;
    animator.Advance(0.f);  // the first frame already shows the starting state
    return animator;
}

}  // namespace content

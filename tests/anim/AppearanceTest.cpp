/*
 * Checks how an object's Appearance combines with its transform and its parent's Appearance into
 * the Visual that is drawn, and that the transform keeps its own values.
 */
#include <gtest/gtest.h>

#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"

namespace {

TEST(Appearance, LayersOverTheTransformAndCarriesAlphaDownTheTree) {
    engine::Engine e;
    engine::SceneObject& parent = e.CreateObject("parent");
    parent.localPosition = {10.f, 0.f, 0.f};
    parent.localEulerAngles.z = 90.f;
    engine::SceneObject& child = e.CreateObject("child", &parent);
    child.localPosition = {1.f, 0.f, 0.f};

    anim::Appearance& up = anim::Appearance::Ensure(parent);
    EXPECT_EQ(&anim::Appearance::Ensure(parent), &up);  // one per object
    up.offset = {0.f, 2.f};
    up.alpha = 0.5f;
    anim::Appearance& look = anim::Appearance::Ensure(child);
    look.scale = {2.f, 2.f};
    look.alpha = 0.5f;
    look.sprite = "hero/red_body";
    look.tint = engine::Color::Hex(0xff0000);

    // The parent's 90 degree turn takes the child's (1, 0) to (0, 1), so it stands at (10, 1), and
    // the parent's offset lifts it to (10, 3). The two alphas multiply: 0.5 times 0.5 is 0.25.
    const anim::Visual v = anim::VisualOf(child);
    EXPECT_NEAR(v.position.x, 10.f, 1e-5f);
    EXPECT_NEAR(v.position.y, 3.f, 1e-5f);
    EXPECT_FLOAT_EQ(v.rotation, 90.f);
    EXPECT_FLOAT_EQ(v.scale.x, 2.f);
    EXPECT_FLOAT_EQ(v.alpha, 0.25f);
    EXPECT_FLOAT_EQ(anim::InheritedAlpha(child), 0.25f);
    ASSERT_NE(v.sprite, nullptr);
    EXPECT_EQ(*v.sprite, "hero/red_body");
    EXPECT_EQ(v.tint, engine::Color::Hex(0xff0000));

    // The transform itself is untouched: the game's placement and the motion stay apart.
    EXPECT_FLOAT_EQ(parent.position().x, 10.f);
    EXPECT_FLOAT_EQ(child.position().y, 1.f);

    look.sprite.clear();
    // An empty sprite name is reported as a null pointer, so callers must check before reading it.
    EXPECT_EQ(anim::VisualOf(child).sprite, nullptr);
    const anim::Visual plain = anim::VisualOf(e.CreateObject("plain"));
    EXPECT_FLOAT_EQ(plain.alpha, 1.f);
    EXPECT_FLOAT_EQ(plain.scale.y, 1.f);
}

}  // namespace

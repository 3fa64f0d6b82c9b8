/*
 * Runs the stock figure through its animations and skins. A fixture builds an object tree with one
 * object per body part, adds a Skeleton to the root and steps the engine, and the tests read the
 * pose back from each part's Appearance. Displacement reduces the whole pose to one number, so a
 * test can ask whether the figure moved or rests without knowing its keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

using anim::Appearance;
using anim::Skeleton;
using anim::SkeletonData;

namespace {

constexpr double kSkeletonFrame = 1.0 / 60.0;

// The order of the AddSkin calls fixes the skin positions: green is 0 and red is 1. Red leaves out
// the head, which the skin test uses to see what happens to a part a skin does not cover.
std::shared_ptr<SkeletonData> HeroData() {
    auto data = anim::StockFigure(1.f);
    data->AddSkin("green", {{"body", "hero/green_body", {}}, {"head", "hero/green_head", {}}});
    data->AddSkin("red", {{"body", "hero/red_body", engine::Color::Hex(0xffdddd)}});
    return data;
}

struct FigureFixture : ::testing::Test {
    engine::Engine e;
    engine::SceneObject& hero = e.CreateObject("hero");
    engine::SceneObject& body = e.CreateObject("body", &hero);
    engine::SceneObject& head = e.CreateObject("head", &body);
    engine::SceneObject& armLeft = e.CreateObject("armLeft", &body);
    engine::SceneObject& armRight = e.CreateObject("armRight", &body);
    engine::SceneObject& legLeft = e.CreateObject("legLeft", &body);
    engine::SceneObject& legRight = e.CreateObject("legRight", &body);
    // Added last, once the parts it moves exist below the hero under the names the skins use.
    Skeleton& skeleton = hero.AddComponent<Skeleton>(HeroData());

    // Only for parts that already have an Appearance, since it is dereferenced unchecked;
    // Displacement skips those without one.
    static const Appearance& Look(const engine::SceneObject& o) {
        return *o.GetComponent<Appearance>();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kSkeletonFrame) e.Frame(kSkeletonFrame);
    }
    // How far the whole figure is from rest (offsets, scales, rotations of every part).
    float Displacement() const {
        float d = 0.f;
        for (const engine::SceneObject* o :
             {&hero, &body, &head, &armLeft, &armRight, &legLeft, &legRight}) {
            const auto* a = o->GetComponent<Appearance>();
            if (!a) continue;
            // Absolute values keep opposite movements from cancelling out, and dividing by 90
            // makes a quarter turn weigh as much as one unit of offset.
            d += std::abs(a->offset.x) + std::abs(a->offset.y) + std::abs(a->scale.x - 1.f) +
                 std::abs(a->scale.y - 1.f) + std::abs(a->rotation) / 90.f +
                 std::abs(a->alpha - 1.f);
        }
        return d;
    }
};

TEST_F(FigureFixture, AOnceAnimationCompletesAndAnnouncesItAndALoopKeepsGoing) {
    std::vector<std::string> completed;
    skeleton.OnComplete([&](std::string_view a) { completed.emplace_back(a); });

    ASSERT_TRUE(skeleton.SetAnimation(0, "moveUp", false));
    EXPECT_EQ(skeleton.currentAnimation(), "moveUp");
    EXPECT_FALSE(skeleton.looping());
    Run(0.15);
    EXPECT_FALSE(skeleton.isComplete());
    EXPECT_GT(Look(hero).offset.y, 0.2f);  // in the air
    Run(0.3);
    EXPECT_TRUE(skeleton.isComplete());
    EXPECT_NEAR(Look(hero).offset.y, 0.f, 1e-4f);  // landed
    EXPECT_EQ(completed, (std::vector<std::string>{"moveUp"}));

    skeleton.SetAnimation(0, "idle", true);
    Run(3.5);  // a little over two breaths
    EXPECT_TRUE(skeleton.looping());
    EXPECT_FALSE(skeleton.isComplete());
    EXPECT_EQ(skeleton.completedLoops(), 2);
    // A loop announces each pass, so "idle" is listed twice, while "moveUp" was announced once.
    EXPECT_EQ(completed, (std::vector<std::string>{"moveUp", "idle", "idle"}));
}

class StockAnimation : public FigureFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(StockAnimation, MovesTheFigure) {
    ASSERT_TRUE(skeleton.SetAnimation(0, GetParam(), false));
    const SkeletonData::Animation* a = skeleton.data->FindAnimation(GetParam());
    ASSERT_NE(a, nullptr);
    const float d = a->clip.duration();
    ASSERT_GT(d, 0.1f);
    float most = 0.f;
    for (double t = 0; t < d; t += kSkeletonFrame) {
        e.Frame(kSkeletonFrame);
        // Keeps the largest value seen, because an animation such as a jump is back at rest when
        // it ends and a look at the last frame would miss it.
        most = std::max(most, Displacement());
    }
    EXPECT_GT(most, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Names, StockAnimation,
                         ::testing::Values("idle", "hi", "moveUp", "moveDown", "moveLeft",
                                           "moveRight", "death", "ressurection", "happy",
                                           "appear"));

TEST_F(FigureFixture, AnUnknownAnimationOrAnotherTrackIsLoggedAndChangesNothing) {
    skeleton.SetAnimation(0, "idle", true);
    engine::LogCapture log;
    EXPECT_FALSE(skeleton.SetAnimation(0, "moonwalk", true));
    EXPECT_FALSE(skeleton.SetAnimation(1, "hi", false));
    EXPECT_EQ(skeleton.currentAnimation(), "idle");
    EXPECT_TRUE(log.Contains("moonwalk"));
    EXPECT_TRUE(log.Contains("track 1"));
    // One line for each refused call: the unknown name and the track other than 0.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 2);
}

TEST_F(FigureFixture, SkinsAreChosenByNameOrFromTheListAndAnUnknownOneKeepsTheCurrent) {
    ASSERT_EQ(skeleton.skinCount(), 2u);
    EXPECT_EQ(skeleton.skinName(1), "red");
    EXPECT_EQ(skeleton.skinName(5), "");

    ASSERT_TRUE(skeleton.SetSkin("green"));
    EXPECT_EQ(Look(body).sprite, "hero/green_body");
    EXPECT_EQ(Look(head).sprite, "hero/green_head");

    // The size_t selects the overload that takes a position in the list, where 1 is red.
    ASSERT_TRUE(skeleton.SetSkin(size_t{1}));
    EXPECT_EQ(skeleton.currentSkin(), "red");
    EXPECT_EQ(Look(body).sprite, "hero/red_body");
    EXPECT_EQ(Look(body).tint, engine::Color::Hex(0xffdddd));
    EXPECT_EQ(Look(head).sprite, "");  // red has no head of its own: the part's own sprite shows

    engine::LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("purple"));
    EXPECT_FALSE(skeleton.SetSkin(size_t{9}));
    EXPECT_EQ(skeleton.currentSkin(), "red");
    EXPECT_EQ(Look(body).sprite, "hero/red_body");
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 2);
    EXPECT_TRUE(log.Contains("purple"));
}

TEST_F(FigureFixture, ResetToSetupPosePutsEveryPartAtRestAndKeepsTheSkin) {
    skeleton.SetSkin("green");
    skeleton.SetAnimation(0, "death", false);
    Run(0.5);
    ASSERT_GT(Displacement(), 0.5f);

    // Clears the pose but not the animation or its time, so Refresh can bring the same
    // displacement back without a frame passing.
    skeleton.ResetToSetupPose();
    EXPECT_FLOAT_EQ(Displacement(), 0.f);
    EXPECT_EQ(Look(body).sprite, "hero/green_body");
    skeleton.Refresh();  // the animation goes on from where it was
    EXPECT_GT(Displacement(), 0.5f);
}

TEST_F(FigureFixture, ANewAnimationBlendsFromThePoseTheLastOneLeft) {
    skeleton.SetAnimation(0, "death", false);
    Run(1.0);
    const float lying = Look(hero).rotation;
    ASSERT_GT(lying, 60.f);
    skeleton.SetAnimation(0, "idle", true);
    // No time has passed since the switch, so the figure must still lie exactly as "death" left
    // it.
    EXPECT_NEAR(Look(hero).rotation, lying, 1e-3f);
    e.Frame(kSkeletonFrame);
    EXPECT_GT(Look(hero).rotation, lying * 0.5f);  // on its way, not snapped upright
    // By now the blend is over and only "idle" shows, which leaves the hero upright.
    Run(0.3);
    EXPECT_NEAR(Look(hero).rotation, 0.f, 1e-4f);
}

TEST_F(FigureFixture, WhilePausedOnlyAnUnscaledFigureMoves) {
    skeleton.SetAnimation(0, "hi", false);
    e.time().SetScale(0.f);
    Run(0.5);
    EXPECT_FLOAT_EQ(skeleton.animationTime(), 0.f);
    skeleton.unscaledTime = true;
    Run(0.5);
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(skeleton.animationTime(), 0.5f, 0.02f);
}

TEST_F(FigureFixture, ACopyMovesItsOwnParts) {
    skeleton.SetSkin("green");
    skeleton.SetAnimation(0, "idle", true);
    Run(0.4);
    engine::SceneObject& twin = e.Copy(hero);
    Skeleton& other = *twin.GetComponent<Skeleton>();
    EXPECT_EQ(other.currentAnimation(), "idle");
    EXPECT_EQ(other.currentSkin(), "green");
    const float before = Look(hero).offset.y;
    other.SetAnimation(0, "moveUp", false);
    // Advances the twin alone, with no engine frame, so the hero's offset must stay exactly as it
    // was; any change would mean the two share parts.
    other.Advance(0.15f);
    EXPECT_GT(Look(twin).offset.y, 0.2f);
    EXPECT_FLOAT_EQ(Look(hero).offset.y, before);
}

}  // namespace

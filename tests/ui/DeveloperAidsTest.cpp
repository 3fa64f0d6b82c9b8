/*
 * Steps an engine by hand to check three small components: one that keeps a tagged object across
 * scenes and removes its duplicates, one that writes a smoothed frame rate into a label, and one
 * that reacts to the T key with a screenshot. The tests build the objects directly and run frames
 * of a sixtieth of a second, since the components do their work as frames pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/uikit/Label.h"
#include "ui/DontDestroy.h"
#include "ui/FPS.h"
#include "ui/TakeScreenshot.h"

namespace {

constexpr double kAidsFrame = 1.0 / 60.0;

// Both tags are set while the object is inactive, so DontDestroy already has its tagName when the
// object is switched on.
engine::SceneObject& TaggedAidsObject(engine::Engine& e, const char* name, const char* tag) {
    engine::SceneObject& o = e.CreateObject(name);
    o.SetActive(false);
    o.tag = tag;
    o.AddComponent<ui::DontDestroy>().tagName = tag;
    o.SetActive(true);
    return o;
}

TEST(DontDestroy, KeepsTheFirstCopyAndRemovesLaterOnes) {
    engine::Engine e;
    // Handles rather than references, because a duplicate is destroyed during the frame and
    // alive() can still be asked afterwards.
    engine::Handle<engine::SceneObject> first = &TaggedAidsObject(e, "Aids", "Developer");
    engine::Handle<engine::SceneObject> second = &TaggedAidsObject(e, "Aids", "Developer");
    engine::Handle<engine::SceneObject> other = &TaggedAidsObject(e, "Other", "Music");
    // The second object is known as a copy before any frame has run; the frame below is what
    // removes it.
    EXPECT_TRUE(second->GetComponent<ui::DontDestroy>()->isLaterCopy());
    e.Frame(kAidsFrame);
    ASSERT_TRUE(first.alive());
    EXPECT_TRUE(first->keptAcrossScenes());
    EXPECT_FALSE(second.alive());
    EXPECT_TRUE(other.alive()) << "another tag is another object";

    // The next scene brings its own "Developer" object, so loading it makes a duplicate of the one
    // carried over.
    e.scenes().Register(
        "Next", [](engine::Engine& engine) { TaggedAidsObject(engine, "Aids", "Developer"); });
    ASSERT_TRUE(e.scenes().LoadNow("Next"));
    e.Frame(kAidsFrame);
    EXPECT_TRUE(first.alive()) << "the first lives as long as the game";
    int carriers = 0;
    for (size_t i = 0; i < e.rootCount(); ++i) carriers += e.root(i).tag == "Developer";
    EXPECT_EQ(carriers, 1);
}

TEST(DontDestroy, WithoutATagDoesNothing) {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("Plain");
    o.AddComponent<ui::DontDestroy>();
    e.Frame(kAidsFrame);
    EXPECT_FALSE(o.keptAcrossScenes());
}

// Members are initialised in order, so the engine must stay first: the label and the counter are
// created from it.
struct FpsFixture : ::testing::Test {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("FPS");
    uikit::Label& rate = o.AddComponent<uikit::Label>("0");
    ui::FPS& fps = e.CreateObject("Counter").AddComponent<ui::FPS>();
    void SetUp() override { fps.fpsText = &rate; }
};

// The smoothed frame time starts at 0, so the first frame reads about ten times the rate.
TEST_F(FpsFixture, TheRateStartsAtAboutTenTimesAndConvergesToTheRealOne) {
    e.Frame(kAidsFrame);
    EXPECT_EQ(rate.text, "600");
    int previous = 600;
    for (int i = 0; i < 40; ++i) {
        e.Frame(kAidsFrame);
        const int shown = std::stoi(rate.text);
        EXPECT_LE(shown, previous) << "falls steadily";
        previous = shown;
    }
    for (int i = 0; i < 100; ++i) e.Frame(kAidsFrame);
    EXPECT_NEAR(std::stoi(rate.text), 60, 1);
}

TEST_F(FpsFixture, APausedGameStillShowsItsRealRate) {
    for (int i = 0; i < 200; ++i) e.Frame(kAidsFrame);
    // At scale 0 game time stands still, so the rate has to come from real frame time to stay near
    // 60.
    e.time().SetScale(0.f);
    for (int i = 0; i < 30; ++i) e.Frame(kAidsFrame);
    EXPECT_NEAR(std::stoi(rate.text), 60, 1);
}

TEST(FpsRate, RoundsUpAndNeverDividesByZero) {
    EXPECT_EQ(ui::FPS::Rate(1.f / 60.f), 60);
    // 59.5 is rounded up to 60, while a frame time of 0 gives 0 instead of a division.
    EXPECT_EQ(ui::FPS::Rate(1.f / 59.5f), 60);
    EXPECT_EQ(ui::FPS::Rate(0.f), 0);
}

TEST(TakeScreenshot, WithNoScreenToReadLogsAndPlayGoesOn) {
    engine::Engine e;
    auto& shots = e.CreateObject("Shots").AddComponent<ui::TakeScreenshot>();
    engine::LogCapture log;
    e.input().KeyPressed(engine::Key::T);
    e.Frame(kAidsFrame);
    e.input().KeyReleased(engine::Key::T);
    e.Frame(kAidsFrame);
    // No picture could be read, so the count of shots must not move.
    EXPECT_EQ(shots.number(), 0);
    EXPECT_TRUE(log.Contains("screenshot not taken"));
}

}  // namespace

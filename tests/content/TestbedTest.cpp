#include <gtest/gtest.h>

#include "content/Testbed.h"
#include "host/anim/Animator.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "host/uikit/Button.h"

// The testbed shows every kind of thing the backend draws, and its button sends the panel in.
TEST(Testbed, DrawsTheBlockTheSpritesAndTheInterfaceAndTheButtonWorks) {
    engine::Engine e;
    e.SetScreenSize(1080, 1920);
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer(e, renderer);
    content::RegisterTestbedScene(e);
    ASSERT_TRUE(e.scenes().LoadNow("Testbed"));
    for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60.0);
    EXPECT_GE(drawer.SceneList().Ordered().size(), 9u + 15u) << "nine tiles and fifteen sprites";
    EXPECT_NE(drawer.InterfaceList().FindLabel("Testbed"), nullptr);
    EXPECT_NE(drawer.InterfaceList().FindLabel("Volume 50%"), nullptr);

    engine::SceneObject* panel = e.FindObject("Panel");
    ASSERT_NE(panel, nullptr);
    auto* animator = panel->GetComponent<anim::Animator>();
    EXPECT_FALSE(animator->GetBool("appear"));
    e.FindObject("PanelButton")->GetComponent<uikit::Button>()->Click();
    e.time().SetScale(0.f);  // the panel runs on real time
    for (int i = 0; i < 30; ++i) e.Frame(1.0 / 60.0);
    EXPECT_EQ(animator->currentStateName(), "appear");
}

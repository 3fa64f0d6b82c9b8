#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/engine/Engine.h"
#include "host/render/RasterImage.h"
#include "host/render/SpriteView.h"
#include "pickups/AbilityManager.h"
#include "player/Player.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"

namespace {

// The shield around the character in the real window, measured on the pixels it changes.
class ShieldOnScreen : public desktoptest::GameOnScreen {
  protected:
    render::Image Frame() {
        Frames(1);
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        return image;
    }
    static int Distance(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {24, 16, 8})
            d += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        return d;
    }
};

// While it protects, the shield must read at a glance on the busy ground: a clear ring and a
// tint over a good share of the disc, not a faint haze.
TEST_F(ShieldOnScreen, TheShieldIsPlainToSeeWhileItProtects) {
    ASSERT_TRUE(StartClearedRun());
    auto& abilities = *engine->Find<pickups::AbilityManager>();
    abilities.SetActiveAbility(pickups::AbilityTypes::Shield, 2, "ab_shield");
    Frames(60);  // popped in
    engine->time().SetScale(0.f);
    Screenshot("shield_protecting");
    engine::SceneObject& shield = *abilities.shield;
    std::vector<render::SpriteView*> views;
    shield.GetComponentsInChildren(views, true);
    ASSERT_FALSE(views.empty());
    const render::Image with = Frame();
    for (render::SpriteView* v : views) v->SetEnabled(false);
    const render::Image without = Frame();
    for (render::SpriteView* v : views) v->SetEnabled(true);

    // Pixels the shield changes, by how much: a small change is a haze nobody notices.
    int touched = 0, plain = 0, strong = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const int d = Distance(with.At(x, y), without.At(x, y));
            touched += d > 6;
            plain += d >= 90;
            strong += d >= 200;
        }
    ASSERT_GT(touched, 200) << "the shield is drawn at all";
    EXPECT_GE(static_cast<double>(plain) / touched, 0.5)
        << "most of the disc visibly tinted: " << plain << " of " << touched;
    EXPECT_GE(static_cast<double>(strong) / touched, 0.12)
        << "a bold rim: " << strong << " of " << touched;
}

}  // namespace

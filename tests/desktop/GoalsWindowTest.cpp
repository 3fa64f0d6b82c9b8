#include <gtest/gtest.h>

#include <string>

#include "content/Animals.h"
#include "content/Art.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Camera.h"
#include "tests/desktop/GameOnScreen.h"

namespace {

class GoalsWindowTest : public desktoptest::GameOnScreen {};

// Every animal of the chain standing on the grass, and the first one in each of its motions
// half-way through, for a person to look over.
TEST_F(GoalsWindowTest, AnimalSheet) {
    engine->scenes().Register("AnimalSheet", [](engine::Engine& e) {
        e.CreateObject("Camera").AddComponent<engine::Camera>().size = 8.f;
        engine::SceneObject& grass = e.CreateObject("Grass");
        auto& ground = grass.AddComponent<content::Art>("tile_meadow", content::kTileOrder,
                                                        content::kGroundLayer);
        ground.SetSize({14.f, 20.f});
        const auto& skins = content::AnimalSkins();
        for (size_t i = 0; i < skins.size(); ++i) {
            engine::SceneObject& a = e.CreateObject(skins[i]);
            a.SetPosition({-3.f + 3.f * static_cast<float>(i % 3),
                           4.6f - 3.f * static_cast<float>(i / 3), 0.f});
            content::BuildAnimalFigure(e, a, skins[i], 0, content::kStandingLayer);
        }
        const char* motions[] = {"ressurection", "moveLeft", "moveRight", "moveUp", "moveDown"};
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& a = e.CreateObject(std::string("fox_") + motions[i]);
            a.SetPosition({-3.f + 3.f * static_cast<float>((i + 1) % 3),
                           -4.4f - 3.f * static_cast<float>((i + 1) / 3), 0.f});
            content::BuildAnimalFigure(e, a, "fox", 0, content::kStandingLayer).timeScale = 0.f;
        }
    });
    ASSERT_TRUE(engine->scenes().LoadNow("AnimalSheet"));
    Frames(1);
    for (const char* motion : {"ressurection", "moveLeft", "moveRight", "moveUp", "moveDown"}) {
        engine::SceneObject* fox = engine->FindObject(std::string("fox_") + motion);
        ASSERT_NE(fox, nullptr);
        auto* s = fox->GetComponent<anim::Skeleton>();
        ASSERT_TRUE(s->SetAnimation(0, motion, false));
        s->timeScale = 1.f;
        s->Advance(std::string_view(motion) == "ressurection" ? 0.74f : 0.3f);
        s->timeScale = 0.f;
    }
    Frames(1);
    Screenshot("90_animal_sheet");
    EXPECT_FALSE(log.Contains("no animal figure"));
    EXPECT_FALSE(log.Contains("Sprite")) << log.text();
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/LabelView.h"
#include "host/render/ParticleEmitter.h"
#include "host/render/SceneDrawer.h"
#include "host/render/ShapeView.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"
#include "tests/support/LogLines.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using render::SpriteView;

constexpr double kFrame = 1.0 / 60.0;

class SceneDrawerTest : public ::testing::Test {
  protected:
    SceneDrawerTest() {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        SceneObject& cam = e.CreateObject("Main Camera");
        cam.AddComponent<engine::Camera>().size = 5;
        camera = &cam;
    }

    SpriteView& Sprite(const char* name, const char* art, Vec3 at, int order,
                       SceneObject* parent = nullptr) {
        SceneObject& o = e.CreateObject(name, parent);
        o.localPosition = at;
        auto& v = o.AddComponent<SpriteView>(art);
        v.sortingOrder = order;
        return v;
    }

    // Sprite names of the last frame, in drawing order.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        const auto& list = renderer.LastFrame();
        for (const auto& entry : list.Ordered()) {
            if (entry.kind == render::ItemKind::Sprite) {
                out.push_back(render::Sprites().Info(list.Sprites()[entry.index].sprite).name);
            } else if (entry.kind == render::ItemKind::Label) {
                out.push_back("label:" + list.Labels()[entry.index].text);
            } else {
                out.push_back("other");
            }
        }
        return out;
    }

    const render::SpriteItem* FindSprite(const char* art) const {
        const auto id = render::Sprites().Intern(art);
        for (const auto& s : renderer.LastFrame().Sprites()) {
            if (s.sprite == id) return &s;
        }
        return nullptr;
    }

    engine::Engine e;
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer{e, renderer};
    SceneObject* camera = nullptr;
};

TEST_F(SceneDrawerTest, SmallSceneIsDrawnInSortingOrderAtItsPlaces) {
    // Tiles first in the hierarchy but drawn under the character and the star.
    Sprite("Player", "character", {0, 0, 0}, 10);
    Sprite("Star", "star", {1, 0, 0}, 5);
    SceneObject& grid = e.CreateObject("Grid");
    grid.localPosition = {0, -1, 0};
    Sprite("Tile0", "tile_grass_light", {-1, 0, 0}, 0, &grid);
    Sprite("Tile1", "tile_grass_dark", {0, 0, 0}, 0, &grid);
    Sprite("Tile2", "tile_grass_light", {1, 0, 0}, 0, &grid);
    SceneObject& score = e.CreateObject("Score");
    score.localPosition = {0, 3, 0};
    auto& label = score.AddComponent<render::LabelView>();
    label.text = "12";
    label.sortingOrder = 20;

    e.Frame(kFrame);

    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"tile_grass_light", "tile_grass_dark", "tile_grass_light",
                                        "star", "character", "label:12"}));
    const auto* tile = &renderer.LastFrame().Sprites()[2];  // Tile0, in hierarchy order
    EXPECT_FLOAT_EQ(tile->position.x, -1);
    EXPECT_FLOAT_EQ(tile->position.y, -1);  // under the grid's offset
    EXPECT_FLOAT_EQ(tile->size.x, 4);
    const auto* text = renderer.LastFrame().FindLabel("12");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->position.y, 3);
}

TEST_F(SceneDrawerTest, TransformTintAndMirroringReachTheItem) {
    SceneObject& parent = e.CreateObject("Holder");
    parent.localPosition = {2, 1, 0};
    parent.localScale = {2, 2, 1};
    parent.localEulerAngles = {0, 0, 30};
    auto& v = Sprite("Hazard", "hazard", {0.5f, 0, 0}, 0, &parent);
    v.flipX = true;
    v.color = render::Color::Hex(0xff8080);
    v.alpha = 0.5f;

    e.Frame(kFrame);

    const auto* item = FindSprite("hazard");
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->position.x, 2 + 2 * 0.5f * 0.8660254f, 1e-4);
    EXPECT_NEAR(item->position.y, 1 + 2 * 0.5f * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(item->rotation, 30);
    EXPECT_FLOAT_EQ(item->scale.x, -2);  // mirrored
    EXPECT_FLOAT_EQ(item->scale.y, 2);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f);
    EXPECT_EQ(item->tint, render::Color::Hex(0xff8080));
    EXPECT_FLOAT_EQ(item->size.x, 2);  // a 200 x 200 file
}

TEST_F(SceneDrawerTest, InactiveDisabledAndOffCameraObjectsAreNotDrawn) {
    Sprite("Shown", "star", {0, 0, 0}, 0);
    Sprite("Hidden", "hazard", {0, 0, 0}, 0).object().SetActive(false);
    Sprite("Off", "character", {0, 0, 0}, 0).SetEnabled(false);
    SceneObject& parent = e.CreateObject("Closed");
    Sprite("InClosed", "tile_grass_dark", {0, 0, 0}, 0, &parent);
    parent.SetActive(false);
    // 5 units of half-height and 2.8 of half-width; a star is 1.2 units wide (its diagonal
    // reaches 1.7 from its pivot): at 4.6 it is off screen, at 3.5 partly on.
    Sprite("FarRight", "star", {4.6f, 0, 0}, 0);
    Sprite("EdgeRight", "placeholder", {3.5f, 0, 0}, 0);

    e.Frame(kFrame);

    EXPECT_EQ(Drawn(), (std::vector<std::string>{"star", "placeholder"}));

    // The camera moves and what it sees follows: now the first star is out, the far one in.
    camera->localPosition = {5, 0, -10};
    e.Frame(kFrame);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"star", "placeholder"}));
    EXPECT_FLOAT_EQ(renderer.LastFrame().Sprites()[0].position.x, 4.6f);
}

TEST_F(SceneDrawerTest, CopiedTemplateShowsTheSameSprite) {
    SceneObject& prefab = e.CreateTemplate("Star");
    prefab.AddComponent<SpriteView>("star").sortingOrder = 4;
    SceneObject& copy = e.Copy(prefab, Vec3{1, 1, 0});
    e.Frame(kFrame);
    const auto* item = FindSprite("star");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->layering.order, 4);
    EXPECT_FLOAT_EQ(item->position.x, 1);
    EXPECT_EQ(renderer.LastFrame().Sprites().size(), 1u);  // the template itself is not drawn
    (void)copy;
}

TEST_F(SceneDrawerTest, WithoutCameraNothingIsDrawnAndThatIsSaidOnce) {
    Sprite("Player", "character", {0, 0, 0}, 0);
    camera->SetActive(false);
    engine::LogCapture log;
    e.Frame(kFrame);
    e.Frame(kFrame);
    EXPECT_TRUE(renderer.LastFrame().Empty());
    EXPECT_EQ(renderer.FramesDrawn(), 2);
    EXPECT_EQ(testsupport::LineCount(log), 1);
}

TEST_F(SceneDrawerTest, ViewFollowsTheMainCamera) {
    camera->localPosition = {3, 7, -10};
    camera->GetComponent<engine::Camera>()->size = 6.5f;
    e.Frame(kFrame);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.position.x, 3);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.position.y, 7);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.orthographicSize, 6.5f);
}

TEST_F(SceneDrawerTest, OverlaysAreSubmittedAfterTheScene) {
    Sprite("Player", "character", {0, 0, 0}, 100);
    drawer.AddOverlay([](render::DrawList& list, const render::FrameView&) {
        auto& l = list.AddLabel();
        l.text = "Pause";
        l.layering.space = render::Space::Screen;
    });
    e.Frame(kFrame);
    ASSERT_EQ(renderer.LastLists().size(), 2u);
    EXPECT_EQ(renderer.LastLists()[0].Sprites().size(), 1u);
    EXPECT_NE(renderer.LastLists()[1].FindLabel("Pause"), nullptr);
}

TEST_F(SceneDrawerTest, ShapesAndParticlesJoinTheList) {
    SceneObject& o = e.CreateObject("Dust");
    o.localPosition = {0.5f, -0.5f, 0};
    auto& shape = o.AddComponent<render::ShapeView>();
    shape.kind = render::ShapeKind::Line;
    shape.lineEnd = {1, 0};
    auto& emitter = o.AddComponent<render::ParticleEmitter>();
    emitter.burst.count = 8;
    emitter.burst.lifetime = 0.1f;
    emitter.burst.lifetimeJitter = 0;
    emitter.sortingOrder = 3;
    emitter.Burst();

    e.Frame(kFrame);
    const auto& list = renderer.LastFrame();
    ASSERT_EQ(list.Shapes().size(), 1u);
    EXPECT_FLOAT_EQ(list.Shapes()[0].end.x, 1.5f);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 8u);
    EXPECT_EQ(list.Batches()[0].layering.order, 3);

    for (int i = 0; i < 10; ++i) e.Frame(kFrame);
    EXPECT_TRUE(renderer.LastFrame().Batches().empty());
    EXPECT_EQ(emitter.Alive(), 0u);
}

TEST_F(SceneDrawerTest, PausedGameFreezesParticles) {
    SceneObject& o = e.CreateObject("Sparkle");
    auto& emitter = o.AddComponent<render::ParticleEmitter>();
    emitter.burst.lifetime = 0.1f;
    emitter.Burst();
    e.time().SetScale(0);
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    EXPECT_EQ(emitter.Alive(), 12u);
    EXPECT_EQ(renderer.LastFrame().Batches().size(), 1u);
}

}  // namespace

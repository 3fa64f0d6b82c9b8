/*
 * Builds small scenes in a real engine, runs frames and checks the items that reach a headless
 * renderer. The drawer is tied to the engine and renderer when the fixture is built, so e.Frame
 * alone updates the scene and draws it; tests then read renderer.LastFrame() or LastLists(). Items
 * are stored in hierarchy order, while Ordered() gives the order of drawing, and the tests use
 * both. Anything changed on an object shows only after the next e.Frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/anim/Animator.h"
#include "host/anim/Appearance.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/render/DepthGroup.h"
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
    // The art root is set before any test names a sprite. Every scene needs the camera, since
    // without an active one nothing is drawn; size 5 is half the visible height.
    SceneDrawerTest() {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        SceneObject& cam = e.CreateObject("Main Camera");
        cam.AddComponent<engine::Camera>().size = 5;
        camera = &cam;
    }

    // Places one sprite object; the position is local, so under a parent it is moved, turned and
    // scaled with it. Returns the view so that a test can go on adjusting it.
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
        // Covers the scene's own list, not the interface or overlays, which are submitted as
        // separate lists. Labels come out as "label:" and their text.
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

    // Gives the first item using this art, or null when none was drawn. The pointer leads into the
    // renderer's record of the last frame, so look it up again after each e.Frame.
    const render::SpriteItem* FindSprite(const char* art) const {
        const auto id = render::Sprites().Intern(art);
        for (const auto& s : renderer.LastFrame().Sprites()) {
            if (s.sprite == id) return &s;
        }
        return nullptr;
    }

    // The drawer is built from the engine and renderer, so it is declared after them and destroyed
    // before them.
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
    // The first tuple fixes the element type and the shorter rows convert to it.
    for (auto [name, art, x] : {std::tuple{"Tile0", "tile_grass_light", -1.f},
                                {"Tile1", "tile_grass_dark", 0.f},
                                {"Tile2", "tile_grass_light", 1.f}})
        Sprite(name, art, {x, 0, 0}, 0, &grid).sortingLayer = -1;
    SceneObject& score = e.CreateObject("Score");
    score.localPosition = {0, 3, 0};
    auto& label = score.AddComponent<render::LabelView>();
    label.text = "12";
    label.sortingLayer = 1;  // over everything standing, though it is higher up

    e.Frame(kFrame);

    // Layer -1 puts the tiles first, and as they share a height and order they keep hierarchy
    // order. Star and character both stand at y 0, so orders 5 and 10 decide. Layer 1 puts the
    // label last.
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

// The character between a hazard on the side above and one on the side below: the one above is
// behind it, the one below in front, and the character's parts, which stand at the character's
// own place however high they reach, keep their order among themselves.
TEST_F(SceneDrawerTest, WithinALayerTheObjectLowerOnTheScreenIsInFront) {
    Sprite("Below", "spikes", {0, -1.5f, 0}, 0);
    SceneObject& hero = e.CreateObject("Player");
    // Makes the parts below sort by the character's own y instead of theirs. Without it the leaf,
    // highest at 1.2, would be drawn behind the body and shadow despite its order of 7.
    hero.AddComponent<render::DepthGroup>();
    Sprite("Leaf", "hero_leaf_left", {0, 1.2f, 0}, 7, &hero);
    Sprite("Body", "hero_body", {0, 0.3f, 0}, 6, &hero);
    Sprite("Shadow", "hero_shadow", {0, -0.8f, 0}, 4, &hero);
    Sprite("Above", "thorns_a", {0, 1.5f, 0}, 0);
    Sprite("Beside", "burr", {1.5f, 0, 0}, 0);
    Sprite("Tile", "tile_meadow", {0, 0, 0}, 0).sortingLayer = -1;

    e.Frame(kFrame);
    // From back to front in the standing layer: thorns at 1.5; then everything at depth 0 by
    // order, the burr with 0 before the character's 4, 6 and 7; then the spikes at -1.5.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"tile_meadow", "thorns_a", "burr", "hero_shadow",
                                                 "hero_body", "hero_leaf_left", "spikes"}));

    // The character walks down past the hazard below: now it is the one further down.
    hero.localPosition = {0, -2.f, 0};
    e.Frame(kFrame);
    // At -2 the whole group is below the spikes at -1.5 and moves in front of them together, its
    // inner order unchanged.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"tile_meadow", "thorns_a", "burr", "spikes",
                                                 "hero_shadow", "hero_body", "hero_leaf_left"}));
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
    // The local offset of 0.5 is doubled by the parent's scale to 1, turned by 30 degrees into
    // (0.866, 0.5) and added to (2, 1), giving (2.866, 1.5).
    EXPECT_NEAR(item->position.x, 2 + 2 * 0.5f * 0.8660254f, 1e-4);
    EXPECT_NEAR(item->position.y, 1 + 2 * 0.5f * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(item->rotation, 30);
    // Mirroring shows up as a negative horizontal scale, so the parent's 2 becomes -2 and the size
    // stays positive.
    EXPECT_FLOAT_EQ(item->scale.x, -2);  // mirrored
    EXPECT_FLOAT_EQ(item->scale.y, 2);
    EXPECT_FLOAT_EQ(item->alpha, 0.5f);
    EXPECT_EQ(item->tint, render::Color::Hex(0xff8080));
    EXPECT_FLOAT_EQ(item->size.x, 2);  // a 200 x 200 file
}

TEST_F(SceneDrawerTest, InactiveDisabledAndOffCameraObjectsAreNotDrawn) {
    Sprite("Shown", "star", {0, 0, 0}, 0);
    // Three ways to be hidden follow: an inactive object, a disabled view on an active object, and
    // a child of an inactive parent.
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
    // The names are the same as before the move, so only the position tells the stars apart. The
    // view now spans about 2.2 to 7.8, which leaves out the star at 0 and takes in the one at 4.6.
    EXPECT_FLOAT_EQ(renderer.LastFrame().Sprites()[0].position.x, 4.6f);
}

TEST_F(SceneDrawerTest, CopiedTemplateShowsTheSameSprite) {
    SceneObject& prefab = e.CreateTemplate("Star");
    prefab.AddComponent<SpriteView>("star").sortingOrder = 4;
    // A copy carries the components and their settings, so the art and order set on the template
    // must arrive without being set again.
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
    // The second frame shows that the message is not repeated. Both frames are still completed,
    // with an empty list.
    e.Frame(kFrame);
    EXPECT_TRUE(renderer.LastFrame().Empty());
    EXPECT_EQ(renderer.FramesDrawn(), 2);
    EXPECT_EQ(testsupport::LineCount(log), 1);
}

TEST_F(SceneDrawerTest, ViewFollowsTheMainCamera) {
    camera->localPosition = {3, 7, -10};
    // Changed on the live component after the fixture set 5, so the view must be read from the
    // camera at drawing time.
    camera->GetComponent<engine::Camera>()->size = 6.5f;
    e.Frame(kFrame);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.position.x, 3);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.position.y, 7);
    EXPECT_FLOAT_EQ(renderer.LastView().camera.orthographicSize, 6.5f);
}

TEST_F(SceneDrawerTest, OverlaysAreSubmittedAfterTheScene) {
    Sprite("Player", "character", {0, 0, 0}, 100);
    // The overlay fills a list of its own. Sorting works within one list, so even the sprite's
    // order of 100 cannot place it after the overlay.
    drawer.AddOverlay([](render::DrawList& list, const render::FrameView&) {
        auto& l = list.AddLabel();
        l.text = "Pause";
        l.layering.space = render::Space::Screen;
    });
    e.Frame(kFrame);
    // The scene, the interface (empty here), then the overlay.
    ASSERT_EQ(renderer.LastLists().size(), 3u);
    EXPECT_EQ(renderer.LastLists()[0].Sprites().size(), 1u);
    EXPECT_TRUE(renderer.LastLists()[1].Empty());
    EXPECT_NE(renderer.LastLists()[2].FindLabel("Pause"), nullptr);
}

TEST_F(SceneDrawerTest, ShapesAndParticlesJoinTheList) {
    SceneObject& o = e.CreateObject("Dust");
    o.localPosition = {0.5f, -0.5f, 0};
    auto& shape = o.AddComponent<render::ShapeView>();
    shape.kind = render::ShapeKind::Line;
    // Relative to the object, which stands at x 0.5, so the line ends at 1.5 in the world.
    shape.lineEnd = {1, 0};
    auto& emitter = o.AddComponent<render::ParticleEmitter>();
    emitter.burst.count = 8;
    emitter.burst.lifetime = 0.1f;
    emitter.burst.lifetimeJitter = 0;
    emitter.sortingOrder = 3;
    // Emits at once; after a single frame of 1/60 second all 8 particles are still within their
    // 0.1 lifetime.
    emitter.Burst();

    e.Frame(kFrame);
    const auto& list = renderer.LastFrame();
    ASSERT_EQ(list.Shapes().size(), 1u);
    EXPECT_FLOAT_EQ(list.Shapes()[0].end.x, 1.5f);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].count, 8u);
    EXPECT_EQ(list.Batches()[0].layering.order, 3);

    // Eleven frames in all make about 0.18 seconds, past the lifetime. An emitter with nothing
    // alive adds no batch.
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
    // Half a second of frames, five times the lifetime, yet with the time scale at 0 no particle
    // may age. No count was set, so 12 is the emitter's default.
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    EXPECT_EQ(emitter.Alive(), 12u);
    EXPECT_EQ(renderer.LastFrame().Batches().size(), 1u);
}

TEST_F(SceneDrawerTest, AppearanceOfTheObjectAndItsParentsReachesTheSprite) {
    SceneObject& holder = e.CreateObject("Holder");
    holder.localPosition = {1, 1, 0};
    auto& outer = anim::Appearance::Ensure(holder);
    outer.offset = {0.5f, 0};
    // Alpha is inherited where tint is not: the sprite's 0.8 is multiplied by both halves and ends
    // at 0.2.
    outer.alpha = 0.5f;
    outer.tint = engine::Color::Hex(0x00ff00);  // a tint is the object's own: not inherited
    auto& v = Sprite("Hazard", "hazard", {1, 0, 0}, 0, &holder);
    v.alpha = 0.8f;
    v.color = render::Color::Hex(0xff8080);
    auto& own = anim::Appearance::Ensure(v.object());
    own.offset = {0, 0.25f};
    own.scale = {2, 0.5f};
    own.rotation = 90;
    own.alpha = 0.5f;
    // Multiplied with the view's color channel by channel: red 1 by 0.5, green 128/255 by 1. Had
    // the holder's pure green been inherited, red would have dropped to 0.
    own.tint = engine::Color{0.5f, 1, 1, 1};

    e.Frame(kFrame);

    const auto* item = FindSprite("hazard");
    ASSERT_NE(item, nullptr);
    // The holder's 1, its offset of 0.5 and the local 1 add up to 2.5. In y, the object's own
    // offset of 0.25 arrives whole, so its own scale and rotation turn and stretch the sprite
    // without affecting the offset.
    EXPECT_NEAR(item->position.x, 2.5f, 1e-5);
    EXPECT_NEAR(item->position.y, 1.25f, 1e-5);
    EXPECT_FLOAT_EQ(item->rotation, 90);
    EXPECT_FLOAT_EQ(item->scale.x, 2);
    EXPECT_FLOAT_EQ(item->scale.y, 0.5f);
    EXPECT_FLOAT_EQ(item->alpha, 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(item->tint.r, 0.5f);
    EXPECT_NEAR(item->tint.g, 128.f / 255.f, 1e-6);

    // Faded out by an ancestor: nothing to draw.
    outer.alpha = 0;
    e.Frame(kFrame);
    EXPECT_EQ(FindSprite("hazard"), nullptr);
}

TEST_F(SceneDrawerTest, AnAnimatorFadeAndScaleAreDrawnAsTheyPlay) {
    auto& v = Sprite("Panel", "star", {0, 0, 0}, 0);
    auto& animator = v.object().AddComponent<anim::Animator>(anim::PanelAnimation());
    e.Frame(kFrame);
    EXPECT_EQ(FindSprite("star"), nullptr);  // hidden: alpha 0

    animator.SetBool("appear", true);
    e.Frame(kFrame);
    // Checked in the middle of the fade, so a fixed 0 or 1 cannot pass by luck. The comparisons
    // hold only if the animator writes the appearance before the drawer reads it within the same
    // frame.
    const auto& look = *v.object().GetComponent<anim::Appearance>();
    ASSERT_GT(look.alpha, 0.f);
    ASSERT_LT(look.alpha, 1.f);
    const auto* item = FindSprite("star");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->alpha, look.alpha);
    EXPECT_FLOAT_EQ(item->scale.x, look.scale.x);
    EXPECT_FLOAT_EQ(item->position.y, look.offset.y);

    // One more second, enough for the panel to finish appearing.
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    item = FindSprite("star");
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->alpha, 1);
}

TEST_F(SceneDrawerTest, ASkinChangesTheSpriteAndTintOfItsParts) {
    auto data = anim::StockFigure(1.f);
    // An entry names a part, its replacement art and a tint. The part matches the child object
    // called body below.
    data->AddSkin("autumn", {{"body", "tile_autumn", engine::Color::Hex(0xffdd00)}});
    // A skin with no entries: choosing it must bring back the view's own art.
    data->AddSkin("plain", {});
    SceneObject& figure = e.CreateObject("Figure");
    auto& body = Sprite("body", "tile_meadow", {0, 0, 0}, 0, &figure);
    // An explicit size replaces the one taken from the art, so swapping the art does not resize
    // the part.
    body.SetSize({1, 1});
    auto& skeleton = figure.AddComponent<anim::Skeleton>(data);

    ASSERT_TRUE(skeleton.SetSkin("autumn"));
    e.Frame(kFrame);
    EXPECT_EQ(FindSprite("tile_meadow"), nullptr);
    const auto* item = FindSprite("tile_autumn");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->tint, render::Color::Hex(0xffdd00));
    EXPECT_FLOAT_EQ(item->size.x, 1);  // the view's own size still holds

    ASSERT_TRUE(skeleton.SetSkin("plain"));
    e.Frame(kFrame);
    EXPECT_EQ(FindSprite("tile_autumn"), nullptr);
    ASSERT_NE(FindSprite("tile_meadow"), nullptr);
}

TEST_F(SceneDrawerTest, ShapesAndLabelsFollowTheAppearanceToo) {
    SceneObject& o = e.CreateObject("Popup");
    o.localPosition = {1, 0, 0};
    auto& shape = o.AddComponent<render::ShapeView>();
    shape.size = {1, 1};
    auto& label = o.AddComponent<render::LabelView>();
    label.text = "+5";
    // One appearance serves both views on the object. The offset moves each to (1, 2); the scale
    // multiplies the shape's size but is passed on as the label's own scale.
    auto& look = anim::Appearance::Ensure(o);
    look.offset = {0, 2};
    look.scale = {3, 3};
    look.alpha = 0.25f;

    e.Frame(kFrame);
    const auto& list = renderer.LastFrame();
    ASSERT_EQ(list.Shapes().size(), 1u);
    EXPECT_FLOAT_EQ(list.Shapes()[0].position.y, 2);
    EXPECT_FLOAT_EQ(list.Shapes()[0].size.x, 3);
    // Shapes and labels carry the fade in their color's alpha, where a sprite item has a separate
    // alpha field.
    EXPECT_FLOAT_EQ(list.Shapes()[0].color.a, 0.25f);
    const auto* text = list.FindLabel("+5");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->position.x, 1);
    EXPECT_FLOAT_EQ(text->position.y, 2);
    EXPECT_FLOAT_EQ(text->scale, 3);
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
}

}  // namespace

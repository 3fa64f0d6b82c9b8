#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/Hazards.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/render/RasterImage.h"
#include "host/render/SceneDrawer.h"
#include "host/render/ShapeView.h"
#include "host/render/SpriteView.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "player/Player.h"
#include "run/DeathMoment.h"
#include "run/GameFlowManager.h"
#include "spawn/DeathDealer.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/SpawnManager.h"
#include "spawn/StaticEnemy.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/EndGameScreen.h"
#include "ui/WidgetManager.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace {

// The game's window with hazards put next to the character by hand.
class HazardsOnScreen : public desktoptest::GameOnScreen {
  protected:
    player::Player& Hero() { return *engine->Find<player::Player>(); }
    world::Tile& CurrentTile() {
        return *engine->Find<world::TileManager>()->currentTile->GetComponent<world::Tile>();
    }
    engine::SceneObject& Place(std::string_view name, engine::Vec2 at) {
        engine::SceneObject* t = content::TemplatesFor(*engine).Find(name);
        EXPECT_NE(t, nullptr) << name;
        engine::SceneObject* o = t ? engine->Find<core::PoolManager>()->Spawn(*t, at) : nullptr;
        if (o == nullptr) throw std::runtime_error("nothing handed out");
        return *o;
    }

    // Shows or hides every picture of an object and of what is under it.
    static void Shown(engine::SceneObject& o, bool shown) {
        std::vector<render::SpriteView*> views;
        o.GetComponentsInChildren(views, true);
        for (render::SpriteView* v : views) v->SetEnabled(shown);
    }
    render::Image Frame() {
        Frames(1);
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        return image;
    }
    static int Differing(const render::Image& a, const render::Image& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) n += a.At(x, y) != b.At(x, y);
        return n;
    }
    // How much of a hidden hazard's picture shows with the character there, as a fraction of
    // what shows without it. Time must stand still, so only the hazard changes between frames;
    // the hazard is left hidden.
    double ShownBesideTheCharacter(engine::SceneObject& deadly, engine::SceneObject& hero) {
        Shown(hero, false);
        const render::Image bare = Frame();
        Shown(deadly, true);
        const int alone = Differing(bare, Frame());
        Shown(deadly, false);
        Shown(hero, true);
        const render::Image heroOnly = Frame();
        Shown(deadly, true);
        const int withHero = Differing(heroOnly, Frame());
        Shown(deadly, false);
        EXPECT_GT(alone, 200) << "the hazard is drawn at all";
        return alone > 0 ? static_cast<double>(withHero) / alone : 0.;
    }
};

// The puff of dust under a hop, as a player sees it a few frames into the move.
TEST_F(HazardsOnScreen, AHopKicksUpAPuffOfDust) {
    ASSERT_TRUE(StartClearedRun());
    engine->input().KeyPressed(engine::Key::D);
    Frames(1);
    engine->input().KeyReleased(engine::Key::D);
    Frames(8);
    Screenshot("hop_dust");
    std::size_t particles = 0;
    for (const auto& b : drawer->SceneList().Batches()) particles += b.count;
    EXPECT_GE(particles, 5u);
}

// The bush beside the road leaps onto the character that trips its wire: the death must show
// what killed it, not a character standing on an empty side.
TEST_F(HazardsOnScreen, ABushThatLeapsOntoTheCharacterIsDrawnOverIt) {
    ASSERT_TRUE(StartClearedRun());
    const engine::Vec2 down = CurrentTile().object().position().xy() + engine::Vec2{0.f, -1.5f};
    engine::SceneObject& bush = Place(content::names::kBush, down);
    Frames(30);
    engine->input().KeyPressed(engine::Key::S);
    Frames(1);
    engine->input().KeyReleased(engine::Key::S);
    ASSERT_TRUE(RunUntil([&] { return Hero().isDead; }, 120));
    Frames(2);
    engine->time().SetScale(0.f);
    Frames(1);
    Screenshot("death_by_bush");
    engine::SceneObject& leaper = *bush.FindChild("BushLeaper");
    Shown(leaper, false);
    EXPECT_GE(ShownBesideTheCharacter(leaper, Hero().object()), 0.9);
}

// The moment a hazard kills, as the player sees it: the world held nearly still, a ring beating
// on the killer, the killer in full view beside the character; then the end of the run names
// it, in each language.
class DeathMomentOnScreen : public HazardsOnScreen,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(DeathMomentOnScreen, TheKillerIsRingedInViewAndNamedAtTheEnd) {
    const std::string kind = GetParam();
    ASSERT_TRUE(StartClearedRun());
    const engine::Vec2 centre = CurrentTile().object().position().xy();
    engine::SceneObject& placed = Place(kind, centre + engine::Vec2{1.5f, 0.f});
    Frames(20);
    // The character walks into it, a little each frame, as a hop would carry it.
    engine::SceneObject& deadly = placed.GetComponentInChildren<spawn::DeathDealer>()->object();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Hero().isDead) return true;
            const engine::Vec2 at = Hero().object().position().xy();
            const engine::Vec2 to = deadly.position().xy() - at;
            const float step = std::min(0.12f, to.Length());
            const engine::Vec2 next = to.Length() > 0.f ? at + to * (step / to.Length()) : at;
            Hero().object().SetPosition({next.x, next.y, 0.f});
            Hero().baseMovement->desiredPosition = next;
            return false;
        },
        120));
    auto& moment = *engine->Find<run::DeathMoment>();
    ASSERT_EQ(moment.killer(), &deadly);
    Frames(6);
    ASSERT_TRUE(moment.isHolding());
    Screenshot("death_moment_" + kind);

    // Only the ring changes between the pictures compared: the world is stopped outright.
    engine->time().SetScale(0.f);
    engine::SceneObject& ring = *moment.mark;
    std::vector<render::ShapeView*> bands;
    ring.GetComponents(bands);
    for (auto* b : bands) b->SetEnabled(false);
    const render::Image bare = Frame();
    for (auto* b : bands) b->SetEnabled(true);
    EXPECT_GT(Differing(bare, Frame()), 300) << "the ring is drawn";
    Shown(deadly, false);
    EXPECT_GE(ShownBesideTheCharacter(deadly, Hero().object()), 0.9);
    Shown(deadly, true);
    engine->time().SetScale(1.f);

    ASSERT_TRUE(RunUntil([&] {
        auto* flow = engine->Find<run::GameFlowManager>();
        if (flow->isOfferOpen()) flow->CancelRessurectiong();
        return flow->isEnded();
    }));
    auto& widgets = *engine->Find<ui::WidgetManager>();
    ASSERT_TRUE(RunUntil([&] { return widgets.EndGame->activeInHierarchy(); }, 120));
    Frames(30);
    auto* texts = engine->Find<text::Localization>();
    ASSERT_NE(texts, nullptr);
    const text::LocalizationBinding& line =
        *widgets.EndGame->GetComponent<ui::EndGameScreen>()->killerLine;
    ASSERT_TRUE(line.object().activeInHierarchy());
    EXPECT_EQ(line.entry(), moment.KillerEntry());
    for (const char* code : {"en", "de", "fr", "es", "ru"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(texts->SelectLocale(code));
        Frames(3);
        EXPECT_EQ(line.text(), texts->Get("Translates", moment.KillerEntry()));
        EXPECT_NE(line.text(), moment.KillerEntry()) << "a text, not its key";
        if (kind == "Spider") Screenshot("end_of_run_caught_" + std::string(code));
    }
    ASSERT_TRUE(texts->SelectLocale("en"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathMomentOnScreen,
                         ::testing::Values("Spider", "Wasp", "Burr", "Walker", "Bush"));

// Each kind of hazard on all four sides of the character's tile: a screenshot for a person to
// look at, and on every side most of each deadly picture must show with the character there.
class HazardSides : public HazardsOnScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(HazardSides, EveryHazardNextToTheCharacterShows) {
    const std::string kind = GetParam();
    ASSERT_TRUE(StartClearedRun());
    std::vector<engine::SceneObject*> placed;
    for (const auto& point : CurrentTile().spawnPoints)
        placed.push_back(&Place(kind, point->position().xy()));
    Frames(90);                    // those that come in from beyond the tile have arrived
    engine->time().SetScale(0.f);  // nothing moves between the pictures compared below
    Frames(1);
    Screenshot("hazards_" + kind);

    // What a placement put in play: the object, or what a group of several placed.
    std::vector<engine::SceneObject*> deadly;
    for (engine::SceneObject* o : placed) {
        std::vector<engine::SceneObject*> parts{o};
        auto add = [&](const auto* group) {
            if (group)
                for (const auto& h : group->spawnedObjects)
                    if (h) parts.push_back(h.Get());
        };
        add(o->GetComponent<spawn::IntervalSpawner>());
        add(o->GetComponent<spawn::StaticEnemy>());
        add(o->GetComponent<spawn::SpawnFewOnLine>());
        for (engine::SceneObject* part : parts)
            if (part->GetComponentInChildren<spawn::DeathDealer>()) deadly.push_back(part);
    }
    ASSERT_FALSE(deadly.empty());

    engine::SceneObject& hero = Hero().object();
    for (engine::SceneObject* o : deadly) Shown(*o, false);
    for (engine::SceneObject* o : deadly) {
        const auto where = o->position().xy() - hero.position().xy();
        SCOPED_TRACE(kind + ": " + o->name + " at (" + std::to_string(where.x) + ", " +
                     std::to_string(where.y) + ") from the character");
        EXPECT_GE(ShownBesideTheCharacter(*o, hero), 0.9);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardSides,
                         ::testing::Values("Spikes", "Worm", "Walker", "Arrow", "Wasp", "Spider",
                                           "Thorns", "Mushroom", "Burr", "Claw", "Bush",
                                           "ThornHedge", "BaitedThorns", "ToadstoolPatch"));

}  // namespace

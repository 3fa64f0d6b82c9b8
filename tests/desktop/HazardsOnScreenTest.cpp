#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
#include "tests/desktop/ColourVision.h"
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

// How a picture's edge reads against the tile under it, with each kind of colour vision: its rim
// is the band of pixels the picture changes 2 to 3 pixels in from its edge (the outermost pixel
// is a blend of the two by the smoothing of edges).
struct EdgeFigures {
    int rimPixels = 0;
    // The contrast ratio that three in four rim pixels reach against the tile right there.
    float contrast[std::size(desktoptest::kVisions)] = {};
    // The rim's median luminance.
    float luminance[std::size(desktoptest::kVisions)] = {};
};

// `ground` is the frame without the tiles: a rim pixel where it equals `bare` lies over the dark
// ground between tiles, not over a tile, and is left out.
EdgeFigures MeasureEdge(const render::Image& bare, const render::Image& shown,
                        const render::Image* ground = nullptr) {
    const int w = bare.width, h = bare.height;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto px = [w](const render::Image& i, int x, int y) {
        return &i.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x)) *
                       4];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = px(bare, x, y);
            const std::uint8_t* b = px(shown, x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
            // A soft shadow changes the grass a little; the picture itself changes it a lot.
            mask[static_cast<std::size_t>(y * w + x)] = d > 40;
        }
    // What the picture leaves unchanged inside its outline (a patch of its colour over the same
    // colour) is still the picture: only what joins the frame's border is outside.
    std::vector<std::uint8_t> outside(mask.size(), 0);
    std::vector<int> todo;
    const auto reach = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y * w + x);
        if (mask[i] || outside[i]) return;
        outside[i] = 1;
        todo.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % w, y = i / w;
        if (x > 0) reach(x - 1, y);
        if (x + 1 < w) reach(x + 1, y);
        if (y > 0) reach(x, y - 1);
        if (y + 1 < h) reach(x, y + 1);
    }
    const auto in = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || !outside[static_cast<std::size_t>(y * w + x)];
    };
    std::vector<std::pair<int, int>> rim;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            const auto nearOutside = [&](int reach) {
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx)
                        if (!in(x + dx, y + dy)) return true;
                return false;
            };
            if (ground && ground->At(x, y) == bare.At(x, y)) continue;
            if (!nearOutside(1) && nearOutside(3)) rim.push_back({x, y});
        }
    EdgeFigures f;
    f.rimPixels = static_cast<int>(rim.size());
    if (rim.empty()) return f;
    std::vector<float> ratios, lums;
    for (std::size_t v = 0; v < std::size(desktoptest::kVisions); ++v) {
        ratios.clear();
        lums.clear();
        for (auto [x, y] : rim) {
            const float drawn =
                desktoptest::SeenLuminance(px(shown, x, y), desktoptest::kVisions[v]);
            const float tile = desktoptest::SeenLuminance(px(bare, x, y), desktoptest::kVisions[v]);
            ratios.push_back(desktoptest::LuminanceContrast(drawn, tile));
            lums.push_back(drawn);
        }
        const auto quarter = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 4);
        std::nth_element(ratios.begin(), quarter, ratios.end());
        f.contrast[v] = *quarter;
        const auto half = lums.begin() + static_cast<std::ptrdiff_t>(lums.size() / 2);
        std::nth_element(lums.begin(), half, lums.end());
        f.luminance[v] = *half;
    }
    return f;
}

// Non-text graphics a player must tell apart need 3:1 (the web's rule for user-interface
// components and meaningful graphics): what kills must read so against the grass under it,
// and its rim so against the pick-ups' rims, whatever colours the player sees.
constexpr float kLeastHazardContrast = 3.f;

// Each deadly kind on the character's tile, with each kind of colour vision: its edge against
// the tile, and against the edges of the stars and the ability pick-ups.
class HazardColours : public HazardsOnScreen, public ::testing::WithParamInterface<const char*> {
  protected:
    // The frame without the tiles; what the tiles cover is the tile's.
    void TilesShown(bool shown) {
        for (const auto& row : engine->Find<world::TileManager>()->tilesMap)
            for (const auto& tile : row)
                if (tile) Shown(*tile.Get(), shown);
    }
    EdgeFigures Alone(engine::SceneObject& o, bool onTile = false) {
        Shown(o, false);
        render::Image ground;
        if (onTile) {
            TilesShown(false);
            ground = Frame();
            TilesShown(true);
        }
        const render::Image bare = Frame();
        Shown(o, true);
        const render::Image shown = Frame();
        return MeasureEdge(bare, shown, onTile ? &ground : nullptr);
    }
};

TEST_P(HazardColours, EveryHazardReadsWithoutItsColours) {
    using desktoptest::kVisions;
    const std::string kind = GetParam();
    ASSERT_TRUE(StartClearedRun());
    engine::SceneObject& hero = Hero().object();
    const engine::Vec2 point = CurrentTile().spawnPoints[1]->position().xy();

    // The pick-ups first, each alone where the hazard will stand.
    std::vector<std::pair<std::string, EdgeFigures>> pickups;
    engine->time().SetScale(0.f);
    Shown(hero, false);
    for (std::string_view name : {content::names::kStar, content::names::kShieldPickup,
                                  content::names::kDoubleCoinsPickup, content::names::kMagnetPickup,
                                  content::names::kStarsRainPickup, content::names::kTurboPickup}) {
        engine::SceneObject& p = Place(name, point);
        Frames(1);
        pickups.push_back({std::string(name), Alone(p)});
        engine->Find<core::PoolManager>()->DestroySpawned(p);
        ASSERT_GT(pickups.back().second.rimPixels, 40) << name << " is drawn";
    }
    Shown(hero, true);
    engine->time().SetScale(1.f);

    engine::SceneObject& placed = Place(kind, point);
    Frames(90);  // those that come in from beyond the tile have arrived
    engine->time().SetScale(0.f);
    Shown(hero, false);  // the tile and what kills, nothing else
    std::vector<spawn::DeathDealer*> found;
    placed.GetComponentsInChildren(found, true);
    ASSERT_FALSE(found.empty());
    for (spawn::DeathDealer* d : found) {
        engine::SceneObject& o = d->object();
        const EdgeFigures f = Alone(o, true);
        ASSERT_GT(f.rimPixels, 40) << kind << " is drawn";
        for (std::size_t v = 0; v < std::size(kVisions); ++v) {
            const std::string vision(desktoptest::NameOf(kVisions[v]));
            std::printf("%-10s %-12s against the tile %5.2f:1", kind.c_str(), vision.c_str(),
                        f.contrast[v]);
            EXPECT_GE(f.contrast[v], kLeastHazardContrast)
                << kind << " against its tile, " << vision;
            float least = 21.f;
            for (const auto& [name, p] : pickups) {
                const float c = desktoptest::LuminanceContrast(f.luminance[v], p.luminance[v]);
                least = std::min(least, c);
                EXPECT_GE(c, kLeastHazardContrast)
                    << kind << "'s rim against the rim of " << name << ", " << vision;
            }
            std::printf(", against the pick-ups at least %5.2f:1\n", least);
        }
    }
    engine->time().SetScale(1.f);
    Shown(hero, true);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardColours,
                         ::testing::Values("Spikes", "Worm", "Walker", "Arrow", "Wasp", "Spider",
                                           "Thorns", "Mushroom", "Burr", "Claw", "Bush"));

}  // namespace

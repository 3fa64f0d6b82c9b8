#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "content/Hazards.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/Image.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "player/Player.h"
#include "spawn/DeathDealer.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/SpawnManager.h"
#include "spawn/StaticEnemy.h"
#include "tests/desktop/VirtualDisplay.h"
#include "tests/storage/TempFolder.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace {

constexpr double kHazardsFrame = 1.0 / 60.0;

class HazardsOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(desktoptest::EnsureVirtualDisplay(reason)) << reason;
        previousData = storage::SetDataFolderOverride(folder / "data");
        platform::CloudStore::Shared().SetFolder(std::nullopt);
        platform::CloudStore::Shared().SetAvailable(true);
        platform::SetNetworkReachableOverride(true);
        audio::InstallSystem(
            std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>()));
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        render::WindowSettings settings;
        settings.softwareRenderer = true;
        settings.vsync = false;
        std::string error;
        window = render::DesktopWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        window->InstallTextMeasurer();
        engine = std::make_unique<engine::Engine>();
        window->SyncScreenSize(*engine);
        drawer = std::make_unique<render::SceneDrawer>(*engine, window->Renderer());
        first = content::RegisterGameScenes(*engine);
    }
    void TearDown() override {
        drawer.reset();
        engine.reset();
        window.reset();
        audio::InstallSystem(nullptr);
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previousData);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(*engine);
            engine->Frame(kHazardsFrame);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }
    void Screenshot(const std::string& name) {
        const auto dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(window->Renderer().SaveScreenshot((dir / (name + ".png")).string()));
    }

    engine::LogCapture log;
    testing_support::TempFolder folder;
    std::optional<std::filesystem::path> previousData;
    std::unique_ptr<render::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    std::string first;
};

// The puff of dust under a hop, as a player sees it a few frames into the move.
TEST_F(HazardsOnScreen, AHopKicksUpAPuffOfDust) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] {
        auto* p = engine->Find<player::Player>();
        return engine->scenes().activeName() == "Game" && p && p->CanHandleInput();
    }));
    engine->Find<spawn::SpawnManager>()->DestroySpawned();
    engine->input().KeyPressed(engine::Key::D);
    Frames(1);
    engine->input().KeyReleased(engine::Key::D);
    Frames(8);
    Screenshot("hop_dust");
    std::size_t particles = 0;
    for (const auto& b : drawer->SceneList().Batches()) particles += b.count;
    EXPECT_GE(particles, 5u);
}

// Each kind of hazard on all four sides of the character's tile: a screenshot for a person to
// look at, and on every side most of the hazard's picture must show with the character there.
class HazardSides : public HazardsOnScreen, public ::testing::WithParamInterface<const char*> {
  protected:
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
};

TEST_P(HazardSides, EveryHazardNextToTheCharacterShows) {
    const std::string kind = GetParam();
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] {
        auto* p = engine->Find<player::Player>();
        return engine->scenes().activeName() == "Game" && p && p->CanHandleInput();
    }));
    engine->Find<spawn::SpawnManager>()->DestroySpawned();
    auto& pool = *engine->Find<core::PoolManager>();
    engine::SceneObject* objectTemplate = content::TemplatesFor(*engine).Find(kind);
    ASSERT_NE(objectTemplate, nullptr);
    auto& tile = *engine->Find<world::TileManager>()->currentTile->GetComponent<world::Tile>();
    std::vector<engine::SceneObject*> placed;
    for (const auto& point : tile.spawnPoints) {
        engine::SceneObject* o = pool.Spawn(*objectTemplate, point->position().xy());
        ASSERT_NE(o, nullptr);
        placed.push_back(o);
    }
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

    engine::SceneObject& hero = engine->Find<player::Player>()->object();
    for (engine::SceneObject* o : deadly) Shown(*o, false);
    for (engine::SceneObject* o : deadly) {
        const auto where = o->position().xy() - hero.position().xy();
        SCOPED_TRACE(kind + ": " + o->name + " at (" + std::to_string(where.x) + ", " +
                     std::to_string(where.y) + ") from the character");
        Shown(hero, false);
        const render::Image bare = Frame();
        Shown(*o, true);
        const int alone = Differing(bare, Frame());
        Shown(*o, false);
        Shown(hero, true);
        const render::Image heroOnly = Frame();
        Shown(*o, true);
        const int withHero = Differing(heroOnly, Frame());
        Shown(*o, false);
        ASSERT_GT(alone, 200) << "the hazard is drawn at all";
        EXPECT_GE(static_cast<double>(withHero) / alone, 0.9)
            << withHero << " of " << alone << " pixels show with the character there";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardSides,
                         ::testing::Values("Spikes", "Worm", "Walker", "Arrow", "Wasp", "Spider",
                                           "Thorns", "Mushroom", "Burr", "Claw", "Bush",
                                           "ThornHedge", "BaitedThorns", "ToadstoolPatch"));

}  // namespace

// The game in a browser page. The page's frame callback calls one frame at a time and gets
// control back between them; the data folder lives in the browser's storage. Everything else
// is the window's own code: the same scenes, input, drawing and saves.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/StartFolders.h"
#include "app/StartSeed.h"
#include "app/Version.h"
#include "content/Ads.h"
#include "content/ContentFolder.h"
#include "content/DemoScene.h"
#include "content/GameScenes.h"
#include "content/Testbed.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/AdService.h"
#include "host/platform/CommandLine.h"
#include "host/platform/PreferredLanguages.h"
#include "host/platform/web/BrowserStorage.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"

namespace {

// Where the page's file system holds what the site brings and what the player keeps.
constexpr const char* kContent = "/content";
constexpr const char* kSaves = "/saves";

struct Page {
    platform::Options options;
    std::optional<app::StartFolders> folders;
    std::unique_ptr<render::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    bool kept = false;
    int frames = 0;
    int touchedFrames = 0;
};

Page& ThePage() {
    static Page page;
    return page;
}

void Frame() {
    Page& p = ThePage();
    p.window->Step(*p.engine);
    ++p.frames;
    if (p.engine->input().touchCount() > 0) ++p.touchedFrames;
}

// clang-format off
EM_JS(void, TellPageFailed, (const char* why), {
    if (Module["leafhopFailed"]) Module["leafhopFailed"](UTF8ToString(why));
});
EM_JS(void, TellPageFirstFrame, (), {
    if (Module["leafhopFirstFrame"]) Module["leafhopFirstFrame"]();
});
// The page's address may fix the world's seed as --seed does (?seed=N, for tests): -1 when it
// names none, -2 when what it names is no seed.
EM_JS(double, PageSeed, (), {
    const value = new URLSearchParams(location.search).get("seed");
    if (value === null) return -1;
    return /^[0-9]{1,15}$/.test(value) ? Number(value) : -2;
});
// clang-format on

// Tells the page what to show instead of the game: the loading screen stays with this text.
void Refuse(const std::string& why) {
    engine::LogError(why);
    TellPageFailed(why.c_str());
}

void Start(bool kept) {
    Page& p = ThePage();
    p.kept = kept;
    if (!kept)
        engine::LogWarning("The browser keeps no storage for this page: progress lasts this visit");
    p.options.dataDir = std::string(kSaves) + "/leafhop";
    if (const double seed = PageSeed(); seed >= 0)
        p.options.seed = static_cast<std::uint64_t>(seed);
    else if (seed == -2)
        engine::LogWarning("The page's seed is not a whole number: the world is random");
    std::string error;
    std::optional<app::StartFolders> taken = app::StartFolders::Take(p.options, error);
    if (!taken) return Refuse(error);
    p.folders.emplace(std::move(*taken));
    if (kept) platform::BrowserStorage::InstallAfterWrite(kSaves);

    content::SetContentFolder(kContent);
    render::Sprites().SetArtRoot(std::string(kContent) + "/art");
    content::InstallAds(content::AdsMode::House);
    platform::InstallSdlPreferredLanguages();

    render::WindowSettings settings;
    settings.pacedByHost = true;
    p.window = render::DesktopWindow::Open(settings, error);
    if (!p.window) return Refuse("cannot draw in this page: " + error);
    p.window->InstallTextMeasurer();
    // No sound yet: browsers allow it only after the first touch, and the mixer is not built.
    audio::InstallSystem(
        std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>()));
    audio::System().Clips().SetFolder(std::string(kContent) + "/sounds");

    std::printf("Leafhop %s (%s) in a browser page\n", app::Version(), app::Commit());
    p.engine = std::make_unique<engine::Engine>();
    app::SeedStart(*p.engine, p.options, engine::SystemEntropy);
    p.window->SyncScreenSize(*p.engine);
    p.drawer = std::make_unique<render::SceneDrawer>(*p.engine, p.window->Renderer());
    content::BuildHouseAdScreensLater(true);
    p.window->AfterFirstFrame([] {
        content::EnsureHouseAdScreens(*ThePage().engine);
        TellPageFirstFrame();
    });
    std::string first = content::RegisterGameScenes(*p.engine);
    content::RegisterDemoScene(*p.engine);
    content::RegisterTestbedScene(*p.engine);
    p.engine->scenes().LoadNow(first);
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// What the page's tests read (plain numbers, so they need no bindings).
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopFrames() {
    return ThePage().frames;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopTouchedFrames() {
    return ThePage().touchedFrames;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopStorageKept() {
    return ThePage().kept ? 1 : 0;
}
// Whether the hero takes a swipe now (between hops and lessons), as a player would wait to see.
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopHeroReady() {
    const Page& p = ThePage();
    const player::Player* hero = p.engine ? p.engine->Find<player::Player>() : nullptr;
    return hero != nullptr && hero->CanHandleInput() ? 1 : 0;
}
// The run's score (hops made), -1 outside a run.
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopScore() {
    const Page& p = ThePage();
    const run::GameFlowManager* flow = p.engine ? p.engine->Find<run::GameFlowManager>() : nullptr;
    return flow != nullptr ? flow->score : -1;
}
// The interface's texts in the last frame drawn, one a line: what the player reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* LeafhopShownTexts() {
    static std::string texts;
    texts.clear();
    if (ThePage().drawer) {
        for (const render::LabelItem& label : ThePage().drawer->InterfaceList().Labels())
            texts.append(label.text).push_back('\n');
    }
    return texts.c_str();
}

int main() {
    engine::LogSettings log;  // the console only: the browser's storage keeps saves, not logs
    std::string error;
    if (!engine::ConfigureLog(log, error)) std::fprintf(stderr, "leafhop: %s\n", error.c_str());
    platform::BrowserStorage::Open(kSaves, Start);
    return 0;
}

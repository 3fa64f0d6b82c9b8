// The game in a browser page. The page's frame callback calls one frame at a time and gets
// control back between them; the data folder lives in the browser's storage. Everything else
// is the window's own code: the same scenes, input, drawing and saves.
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/SaveTool.h"
#include "app/StartFolders.h"
#include "app/StartSeed.h"
#include "app/Version.h"
#include "content/Ads.h"
#include "content/ContentFolder.h"
#include "content/DemoScene.h"
#include "content/GameScenes.h"
#include "content/Testbed.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/DeferredAudio.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/Motion.h"
#include "host/platform/AdService.h"
#include "host/platform/AnalyticsSink.h"
#include "host/platform/CommandLine.h"
#include "host/platform/PreferredLanguages.h"
#include "host/platform/SaveTransfer.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/platform/web/BrowserStorage.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/AtomicFile.h"
#include "host/text/Localization.h"
#include "host/uikit/Button.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/PlayerDataJson.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"
#include "ui/LanguageSetting.h"

namespace {

// Where the page's file system holds what the site brings and what the player keeps.
constexpr const char* kContent = "/content";
constexpr const char* kSaves = "/saves";
// Where the page puts an uploaded save for the game to read; outside the kept folder.
constexpr const char* kUpload = "/tmp/leafhop-upload.json";
// The analytics files in the browser's storage: two of these at most.
constexpr std::size_t kAnalyticsBytes = std::size_t{64} << 10;
// A bot's play (?autoplay) keeps its files in memory only: it never touches the player's saves.
constexpr const char* kScratch = "/scratch/leafhop";

struct Page {
    platform::Options options;
    std::optional<app::StartFolders> folders;
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    // Silent until the player's first touch, click or key lets the page make sound.
    std::shared_ptr<audio::DeferredAudio> sound;
    bool soundAsked = false;
    // Plays by itself when the address asks (?autoplay, for measuring steady play).
    std::unique_ptr<run::AutoplayBot> bot;
    bool kept = false;
    bool noticeShown = false;
    int frames = 0;
    int touchedFrames = 0;
    // Main-thread time spent in frames since the figures were last cleared.
    double frameMs = 0;
    double longestFrameMs = 0;
    int timedFrames = 0;
    int rasterizingFrames = 0;  // of those, frames that rasterized a picture
};

Page& ThePage() {
    static Page page;
    return page;
}

// clang-format off
// Browsers refuse sound until the player has done something on the page. The first touch,
// click or key that counts makes the sound context there and then (some browsers allow it
// only inside the event itself); SDL takes that context when the game opens its device at the
// next frame. A hidden tab is silent, as a phone's app is in the background.
EM_JS(void, WaitForFirstGesture, (), {
    const kinds = ["pointerdown", "touchend", "mousedown", "keydown"];
    const first = function () {
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        kinds.forEach(function (k) { document.removeEventListener(k, first, true); });
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        Module["SDL2"] = Module["SDL2"] || {};
        const sdl = Module["SDL2"];
        if (!sdl.audioContext) sdl.audioContext = new Context();
        if (!document.hidden) sdl.audioContext.resume().catch(function () {});
        Module["leafhopSoundAllowed"] = true;
    };
    kinds.forEach(function (k) { document.addEventListener(k, first, true); });
    document.addEventListener("visibilitychange", function () {
        const context = (Module["SDL2"] || {}).audioContext;
        if (!context) return;
        (document.hidden ? context.suspend() : context.resume()).catch(function () {});
    });
});
EM_JS(int, SoundAllowed, (), { return Module["leafhopSoundAllowed"] ? 1 : 0; });
// The system's "reduce motion": 1 or 0, -1 where the browser cannot tell. A change while the
// page is open is picked up at the next frame.
EM_JS(int, SystemReducedMotion, (), {
    if (!window.matchMedia) return -1;
    return window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
EM_JS(void, WatchReducedMotion, (), {
    if (!window.matchMedia) return;
    const query = window.matchMedia("(prefers-reduced-motion: reduce)");
    const changed = function () { Module["leafhopMotionChanged"] = true; };
    if (query.addEventListener) query.addEventListener("change", changed);
    else query.addListener(changed);
});
EM_JS(int, MotionChanged, (), {
    const changed = Module["leafhopMotionChanged"] ? 1 : 0;
    Module["leafhopMotionChanged"] = false;
    return changed;
});
EM_JS(void, TellPageFailed, (const char* why), {
    if (Module["leafhopFailed"]) Module["leafhopFailed"](UTF8ToString(why));
});
// When each step of the start was reached, in the page's milliseconds (for the figures).
EM_JS(void, NoteStartStep, (const char* step), {
    (Module["startSteps"] = Module["startSteps"] || {})[UTF8ToString(step)] = performance.now();
});
EM_JS(void, TellPageFirstFrame, (), {
    Module["firstFrameAt"] = performance.now();
    if (Module["leafhopFirstFrame"]) Module["leafhopFirstFrame"]();
});
// The page's address may fix the world's seed as --seed does (?seed=N, for tests): -1 when it
// names none, -2 when what it names is no seed.
EM_JS(double, PageSeed, (), {
    const value = new URLSearchParams(location.search).get("seed");
    if (value === null) return -1;
    return /^[0-9]{1,15}$/.test(value) ? Number(value) : -2;
});
// A line of plain words over the game, which the player can put away.
EM_JS(void, TellPageNotice, (const char* text), {
    if (Module["leafhopNotice"]) Module["leafhopNotice"](UTF8ToString(text));
});
// The save as a file the browser downloads.
EM_JS(void, OfferDownload, (const char* name, const char* text), {
    const blob = new Blob([UTF8ToString(text)], {type: "application/json"});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});
// The browser's file picker; the chosen file's first `limit` + 1 bytes go to `path` (enough for
// the game to tell a file too large), then the game is told.
EM_JS(void, PickUpload, (const char* pathText, double limit), {
    const path = UTF8ToString(pathText);
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".json,application/json";
    input.addEventListener("change", function() {
        const file = input.files && input.files[0];
        if (!file) return;
        file.slice(0, limit + 1).arrayBuffer().then(function(bytes) {
            FS.writeFile(path, new Uint8Array(bytes));
            Module["_LeafhopUploaded"]();
        }, function(e) { console.warn("Leafhop: the chosen file cannot be read: " + e); });
    });
    input.click();
});
// After an import the game stops drawing; once the save is in the browser's storage the page
// starts again and reads it as it reads any save.
EM_JS(void, ReloadWhenKept, (int kept), {
    const state = Module["leafhopStorage"] || {};
    const wait = function() {
        if (kept && state.busy) return setTimeout(wait, 20);
        location.reload();
    };
    wait();
});
EM_JS(int, PageAsksAutoplay, (), { return new URLSearchParams(location.search).has("autoplay"); });
// clang-format on

std::string Translated(const std::string& key) {
    const Page& p = ThePage();
    const text::Localization* texts = p.engine ? p.engine->Find<text::Localization>() : nullptr;
    return texts != nullptr ? texts->Get("Translates", key) : key;
}

void ShowStorageNotice() {
    Page& p = ThePage();
    if (p.noticeShown) return;
    p.noticeShown = true;
    TellPageNotice(Translated("storage_not_kept").c_str());
}

std::string SavePath() {
    return ThePage().options.dataDir + "/data.fr";
}

void ExportSave() {
    std::string text, why;
    if (!app::SaveAsText(SavePath(), text, why)) {
        engine::LogWarning("save export: " + why);
        return;
    }
    OfferDownload("leafhop-save.json", text.c_str());
}

void ImportSave() {
    PickUpload(kUpload, static_cast<double>(progress::PlayerDataJson::kMaxTextBytes));
}

void Frame() {
    Page& p = ThePage();
    const double start = emscripten_get_now();
    if (!p.soundAsked && SoundAllowed()) {
        p.soundAsked = true;
        p.sound->Connect(audio::SdlAudioOutput::Open());
    }
    if (MotionChanged()) ui::FollowSystemMotion();
    if (p.bot) p.bot->BeforeFrame();
    const std::uint64_t rasterized = p.window->Renderer().Rasters().Rasterized();
    p.window->Step(*p.engine);
    if (p.window->Renderer().Rasters().Rasterized() != rasterized) ++p.rasterizingFrames;
    ++p.frames;
    if (p.engine->input().touchCount() > 0) ++p.touchedFrames;
    // No worker writes the events here; they go to the browser's storage with the next copy.
    if (platform::AnalyticsSink::Shared().Pump() && p.kept && !p.bot)
        platform::BrowserStorage::Flush();
    const double spent = emscripten_get_now() - start;
    p.frameMs += spent;
    p.longestFrameMs = std::max(p.longestFrameMs, spent);
    ++p.timedFrames;
}

// Tells the page what to show instead of the game: the loading screen stays with this text.
void Refuse(const std::string& why) {
    engine::LogError(why);
    TellPageFailed(why.c_str());
}

void Start(bool kept) {
    NoteStartStep("storage");
    Page& p = ThePage();
    p.kept = kept;
    if (!kept)
        engine::LogWarning("The browser keeps no storage for this page: progress lasts this visit");
    const bool autoplay = PageAsksAutoplay();
    p.options.dataDir = autoplay ? kScratch : std::string(kSaves) + "/leafhop";
    if (const double seed = PageSeed(); seed >= 0)
        p.options.seed = static_cast<std::uint64_t>(seed);
    else if (seed == -2)
        engine::LogWarning("The page's seed is not a whole number: the world is random");
    std::string error;
    std::optional<app::StartFolders> taken = app::StartFolders::Take(p.options, error);
    if (!taken) return Refuse(error);
    p.folders.emplace(std::move(*taken));
    if (kept) platform::BrowserStorage::InstallAfterWrite(kSaves);

    // The events beside the saves, as with --data-dir; small files, as the browser copies a
    // changed file whole.
    platform::AnalyticsSink::Shared().SetRotateBytes(kAnalyticsBytes);
    platform::AnalyticsSink::Shared().SetFolder(std::filesystem::path(p.options.dataDir));
    platform::InstallSaveTransfer({ExportSave, ImportSave});

    content::SetContentFolder(kContent);
    render::Sprites().SetArtRoot(std::string(kContent) + "/art");
    content::InstallAds(content::AdsMode::House);
    platform::InstallSdlPreferredLanguages();
    // Read when the settings are, and again when the browser says it changed.
    engine::SetSystemMotionSource([]() -> std::optional<bool> {
        const int reduced = SystemReducedMotion();
        if (reduced < 0) return std::nullopt;
        return reduced == 1;
    });
    WatchReducedMotion();

    platform::WindowSettings settings;
    settings.pacedByHost = true;
    NoteStartStep("window");
    p.window = platform::DesktopWindow::Open(settings, error);
    if (!p.window) return Refuse("cannot draw in this page: " + error);
    p.window->InstallTextMeasurer();
    p.sound = std::make_shared<audio::DeferredAudio>();
    audio::InstallSystem(std::make_unique<audio::AudioSystem>(p.sound));
    audio::System().Clips().SetFolder(std::string(kContent) + "/sounds");
    WaitForFirstGesture();

    std::printf("Leafhop %s (%s) in a browser page\n", app::Version(), app::Commit());
    p.engine = std::make_unique<engine::Engine>();
    p.engine->Provide(p.folders->cloud());
    app::SeedStart(*p.engine, p.options, engine::SystemEntropy);
    p.window->SyncScreenSize(*p.engine);
    p.drawer = std::make_unique<render::SceneDrawer>(*p.engine, p.window->Renderer());
    content::BuildHouseAdScreensLater(true);
    p.window->AfterFirstFrame([] {
        content::EnsureHouseAdScreens(*ThePage().engine);
        TellPageFirstFrame();
        if (!ThePage().kept) ShowStorageNotice();
    });
    std::string first = content::RegisterGameScenes(*p.engine);
    content::RegisterDemoScene(*p.engine);
    content::RegisterTestbedScene(*p.engine);
    NoteStartStep("scene");
    p.engine->scenes().LoadNow(first);
    NoteStartStep("scene loaded");
    if (autoplay) {
        run::AutoplayBot::Settings bot;
        bot.seed = p.options.seed.value_or(1);
        bot.phases = UINT64_MAX;
        p.bot = std::make_unique<run::AutoplayBot>(*p.engine, bot);
    }
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

// The browser would not keep a save (its storage is full or went away): play goes on, and the
// player is told once.
extern "C" EMSCRIPTEN_KEEPALIVE void LeafhopStorageLost() {
    if (ThePage().engine) ShowStorageNotice();
}

// The file the player picked to bring in: the same checks as `leafhop save import`; a save that
// passes replaces the game's (the old one kept as data.fr.bak) and the page starts again on it.
extern "C" EMSCRIPTEN_KEEPALIVE void LeafhopUploaded() {
    const storage::ReadResult file =
        storage::ReadFileLimited(kUpload, progress::PlayerDataJson::kMaxTextBytes);
    std::error_code ec;
    std::filesystem::remove(kUpload, ec);
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ThePage().kept)
        // The page starts again on an imported save; without storage it would start on nothing.
        why = "cannot be kept: this browser keeps nothing for the page";
    else if (file.status != storage::ReadStatus::Ok)
        why = "cannot be read: " + file.error;
    else if (app::CheckImport(std::string(file.bytes.begin(), file.bytes.end()), bytes, why) &&
             app::ReplaceSave(SavePath(), bytes, why))
        why.clear();
    else if (why.empty())
        why = "cannot be written";
    if (!why.empty()) {
        engine::LogWarning("save import: the chosen file " + why + "; the save is unchanged");
        // The reason is the save tool's own words, after the file it speaks of.
        TellPageNotice(
            text::Localization::Format(Translated("save_import_refused"), {"the file " + why})
                .c_str());
        return;
    }
    engine::Log("save import: wrote " + SavePath() + "; starting again on it");
    // Nothing more runs that could save the old record over the new one.
    emscripten_cancel_main_loop();
    ReloadWhenKept(ThePage().kept ? 1 : 0);
}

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
// The best score kept in the game state, -1 before it is loaded.
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopBest() {
    const Page& p = ThePage();
    const progress::MainManager* state =
        p.engine ? p.engine->Find<progress::MainManager>() : nullptr;
    return state != nullptr ? state->bestScore : -1;
}
// The buttons a finger can press now, one a line: "x y name", the centre in screen pixels from
// the top left (as touches come), after a first line "width height" of the screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* LeafhopButtons() {
    static std::string lines;
    static std::vector<uikit::Button*> buttons;
    lines.clear();
    const Page& p = ThePage();
    if (!p.engine) return lines.c_str();
    const int height = p.engine->screenHeight();
    lines.append(std::to_string(p.engine->screenWidth()) + " " + std::to_string(height) + "\n");
    buttons.clear();
    p.engine->FindAll(buttons);
    for (const uikit::Button* button : buttons) {
        const auto* rect = button->object().GetComponent<uikit::RectTransform>();
        if (rect == nullptr || !button->interactable || !button->object().activeInHierarchy())
            continue;
        const engine::Vec2 centre = rect->screenRect().centre();
        lines.append(std::to_string(static_cast<int>(centre.x)) + " " +
                     std::to_string(static_cast<int>(height - centre.y)) + " " +
                     button->object().name + "\n");
    }
    return lines.c_str();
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

// Sound: 1 once the device is open (after the first touch), sounds started on it since, and
// voices playing now.
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopSoundOpen() {
    const Page& p = ThePage();
    return p.sound && p.sound->Device() && p.sound->Device()->Name() == "sdl" ? 1 : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopSoundsStarted() {
    const Page& p = ThePage();
    return p.sound ? static_cast<int>(p.sound->StartsOnDevice()) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopSoundsPlaying() {
    return LeafhopSoundOpen() ? Mix_Playing(-1) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopReducedMotion() {
    return engine::ReducedMotion() ? 1 : 0;
}
// What steady play costs: main-thread milliseconds in frames since the last clear, the longest
// of them, how many, and how many of them rasterized a picture (none should, in steady play).
extern "C" EMSCRIPTEN_KEEPALIVE double LeafhopFrameMs() {
    return ThePage().frameMs;
}
extern "C" EMSCRIPTEN_KEEPALIVE double LeafhopLongestFrameMs() {
    return ThePage().longestFrameMs;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopTimedFrames() {
    return ThePage().timedFrames;
}
extern "C" EMSCRIPTEN_KEEPALIVE void LeafhopClearFrameTimes() {
    Page& p = ThePage();
    p.frameMs = p.longestFrameMs = 0;
    p.timedFrames = p.rasterizingFrames = 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int LeafhopRasterizingFrames() {
    return ThePage().rasterizingFrames;
}
// Pictures rasterized and evicted (past the texture budget) since the start.
extern "C" EMSCRIPTEN_KEEPALIVE double LeafhopPicturesRasterized() {
    Page& p = ThePage();
    return p.window ? static_cast<double>(p.window->Renderer().Rasters().Rasterized()) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double LeafhopPicturesEvicted() {
    Page& p = ThePage();
    return p.window ? static_cast<double>(p.window->Renderer().Rasters().Evicted()) : 0;
}

int main() {
    NoteStartStep("main");
    engine::LogSettings log;  // the console only: the browser's storage keeps saves, not logs
    std::string error;
    if (!engine::ConfigureLog(log, error)) std::fprintf(stderr, "leafhop: %s\n", error.c_str());
    platform::BrowserStorage::Open(kSaves, Start);
    return 0;
}

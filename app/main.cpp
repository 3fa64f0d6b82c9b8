#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/MonkeySoak.h"
#include "app/ReplayTool.h"
#include "app/SaveTool.h"
#include "app/StartFolders.h"
#include "app/StartSeed.h"
#include "app/Version.h"
#include "app/WatchReplay.h"
#include "content/Ads.h"
#include "content/ContentFolder.h"
#include "content/DemoScene.h"
#include "content/GameScenes.h"
#include "content/LaunchKey.h"
#include "content/ReplayPlayback.h"
#include "content/Testbed.h"
#include "host/audio/AudioSystem.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/AdService.h"
#include "host/platform/AnalyticsSink.h"
#include "host/platform/CommandLine.h"
#include "host/platform/DeveloperAids.h"
#include "host/platform/Display.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"
#include "host/platform/PreferredLanguages.h"
#include "host/platform/ReviewPrompt.h"
#include "host/render/SpriteLibrary.h"
#include "run/Replay.h"

#ifdef LEAFHOP_HAS_SDL
#include <SDL_error.h>
#include <SDL_messagebox.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "host/audio/HeadlessAudio.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/platform/sdl/SdlReviewPrompt.h"
#include "host/render/SceneDrawer.h"
#include "host/render/WindowMemory.h"
#include "host/render/sdl/RasterDiskCache.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/AtomicFile.h"
#endif

namespace {

// Registers every scene and returns the one to open first. The demo scene stays for the
// benchmarks and the backend's tests; it comes after the game's own in the build order.
std::string RegisterScenes(engine::Engine& engine, bool testbed = false) {
    std::string first = content::RegisterGameScenes(engine);
    content::RegisterDemoScene(engine);
    content::RegisterTestbedScene(engine);
    return testbed ? "Testbed" : first;
}

// Ads and analytics: in the window the house ads and the events file by default; headless
// (a tool or a test) neither, unless asked. The events go beside a save given with --data-dir,
// so a scratch run touches nothing of the player's.
void SetUpServices(const platform::Options& opt) {
    const std::string ads = !opt.ads.empty() ? opt.ads : (opt.headless ? "off" : "house");
    content::InstallAds(ads == "house"  ? content::AdsMode::House
                        : ads == "fail" ? content::AdsMode::Fail
                                        : content::AdsMode::Off);
    const bool analytics = !opt.analytics.empty() ? opt.analytics == "on" : !opt.headless;
    if (!analytics) return;
    platform::AnalyticsSink::Shared().SetFolder(opt.dataDir.empty()
                                                    ? platform::AnalyticsSink::DefaultFolder()
                                                    : std::filesystem::path(opt.dataDir));
}

// The content beside an installed program (so an unpacked package runs from any folder), else
// the source tree's. Empty, with `error`, when neither is there.
std::filesystem::path FindContent(std::string& error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path installed;
    if (!ec) {
        installed = (self.parent_path() / LEAFHOP_INSTALLED_CONTENT).lexically_normal();
        if (std::filesystem::is_directory(installed / "panels", ec)) return installed;
    }
    const std::filesystem::path source = LEAFHOP_CONTENT_DIR;
    if (std::filesystem::is_directory(source / "panels", ec)) return source;
    error = "the game's content is missing: looked in " +
            (installed.empty() ? std::string() : installed.string() + " and ") + source.string();
    return {};
}

void PointAtContent(const std::filesystem::path& folder) {
    content::SetContentFolder(folder.string());
    render::Sprites().SetArtRoot((folder / "art").string());
    audio::System().Clips().SetFolder((folder / "sounds").string());
}

// The console shows warnings and errors (errors only for the bot, whose run lines matter);
// the file keeps the rest. It goes beside a save given with --data-dir, like the analytics
// events, else in the player's state folder; a headless run without one writes none.
void SetUpLog(const platform::Options& opt) {
    engine::LogSettings settings;
    settings.console = opt.quiet      ? engine::LogLevel::Error
                       : opt.verbose  ? engine::LogLevel::Info
                       : opt.autoplay ? engine::LogLevel::Error
                                      : engine::LogLevel::Warning;
    settings.file = opt.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info;
    if (!opt.dataDir.empty())
        settings.folder = opt.dataDir;
    else if (!opt.headless)
        settings.folder = platform::AnalyticsSink::DefaultFolder();
    std::string error;
    if (!engine::ConfigureLog(settings, error))
        engine::LogWarning(error + "; logging to the console only");
}

int RunHeadless(const platform::Options& opt, platform::CloudStore& cloud) {
    engine::Engine engine;
    engine.Provide(cloud);
    app::SeedStart(engine, opt, engine::SystemEntropy);
    platform::InputScript script;
    if (!opt.script.empty()) {
        std::string error;
        if (!script.LoadFile(opt.script, error)) {
            std::fprintf(stderr, "leafhop: %s\n", error.c_str());
            return 2;
        }
    }
    platform::HeadlessRunner::Settings settings;
    if (opt.frames)
        settings.frames = *opt.frames;
    else if (opt.seconds)
        settings.frames = static_cast<uint64_t>(*opt.seconds * 60.0 + 0.5);
    engine.scenes().LoadNow(RegisterScenes(engine, opt.testbed));
    platform::HeadlessRunner runner(engine, settings);
    uint64_t frames = runner.Run(opt.script.empty() ? nullptr : &script);
    std::printf("leafhop headless: scene %s, %llu frames (%.2f s of game time), seed %s\n",
                engine.scenes().activeName().c_str(), static_cast<unsigned long long>(frames),
                engine.time().scaledTime(),
                opt.seed ? std::to_string(*opt.seed).c_str() : "default");
    std::printf("  objects made %llu, destroyed %llu; random draws %llu; fingerprint %016llx\n",
                static_cast<unsigned long long>(engine.objectsCreated()),
                static_cast<unsigned long long>(engine.objectsDestroyed()),
                static_cast<unsigned long long>(engine.random().draws()),
                static_cast<unsigned long long>(platform::HeadlessRunner::Fingerprint(engine)));
    if (engine.scenes().activeName() == "Demo")
        std::printf("  demo: hops %d, contacts begun %d\n", content::Demo().hops,
                    content::Demo().contactsBegun);
    return 0;
}

// A game started from the desktop's menu has no console to read: why it stopped is shown in
// SDL's message box as well, where there is a display to show one on. The tests that start
// the game on a virtual display turn it off (nobody is there to close it).
void ShowWhyItStopped(const platform::Options& opt, const std::string& why) {
#ifdef LEAFHOP_HAS_SDL
    if ((opt.headless && !opt.watch) || opt.autoplay || opt.monkey) return;
    if (!platform::DesktopWindow::MissingDisplay().empty()) return;
    if (const char* off = std::getenv("LEAFHOP_NO_MESSAGE_BOX"); off && *off) return;
    const std::string text = "Leafhop cannot start: " + why + ".";
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Leafhop", text.c_str(), nullptr) != 0)
        engine::Log(std::string("No message box either (") + SDL_GetError() + ")");
#else
    (void)opt;
    (void)why;
#endif
}

// A start that cannot go on: one line on the console, and the message box.
int StartStops(const platform::Options& opt, const std::string& why) {
    std::fprintf(stderr, "leafhop: %s\n", why.c_str());
    ShowWhyItStopped(opt, why);
    return 1;
}

// The one line a window start that cannot open its window prints, on the console and in the log.
void WindowRefused(const platform::Options& opt, const std::string& why) {
    std::fprintf(stderr, "leafhop: cannot open a window: %s; --headless plays without one\n",
                 why.c_str());
    engine::Log("No window: " + why);
    ShowWhyItStopped(opt, "cannot open a window: " + why);
}

#ifdef LEAFHOP_HAS_SDL
extern "C" char** environ;

// A run is watched in a window of its own, played by a second process: the watch has its own
// engine and scratch state, so nothing of it can reach this game's save, quests or events.
content::ReplayViewer WatchInAnotherWindow(int width, int height, bool mute) {
    return [width, height, mute](const run::Replay& replay) {
        static std::string folder;
        if (folder.empty()) {
            std::error_code ec;
            std::string pattern =
                (std::filesystem::temp_directory_path(ec) / "leafhop-watch-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr) {
                engine::LogError("Watch: no folder for the replay");
                return;
            }
            folder = pattern;
        }
        const std::filesystem::path file = std::filesystem::path(folder) / "watched.replay";
        std::string error;
        if (!storage::WriteFileAtomically(file, run::ReplayFile::Encode(replay), &error)) {
            engine::LogError("Watch: the replay could not be written: " + error);
            return;
        }
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        if (ec) return;
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        std::vector<std::string> words = {self, "--replay", file.string(), "--size", size};
        // A game started without sound watches without it too.
        if (mute) words.push_back("--mute");
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            engine::LogError("Watch: the replay's window could not start");
            return;
        }
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    };
}
#endif

int RunWindow(const platform::Options& opt, [[maybe_unused]] platform::CloudStore& cloud) {
#ifdef LEAFHOP_HAS_SDL
    platform::WindowSettings settings;
    settings.width = opt.width;
    settings.height = opt.height;
    settings.fullscreen = opt.fullscreen;
    // The last start's window, unless the command line asks for a size of its own.
    if (const std::optional<render::RememberedWindow> last = render::RecallWindow()) {
        settings.position = render::WindowPlace{last->windowed.x, last->windowed.y};
        if (!opt.sizeGiven) {
            settings.width = last->windowed.width;
            settings.height = last->windowed.height;
        }
        settings.fullscreen = settings.fullscreen || last->fullscreen;
    }
    settings.appId = LEAFHOP_APP_ID;
    settings.iconPath = content::ContentFolder() + "/leafhop.svg";
    // Pictures kept between starts go in the user's cache folder, or beside a save given with
    // --data-dir, so a scratch run touches nothing of the player's.
    settings.pictureCache = (opt.dataDir.empty() ? render::RasterDiskCache::DefaultFolder()
                                                 : std::filesystem::path(opt.dataDir) / "pictures")
                                .string();
    // The last start's first frame is shown at once when this start would draw the same.
    settings.launchKey = content::LaunchKey(opt.testbed ? "Testbed" : content::kLoadingScene);
    std::string error;
    std::unique_ptr<platform::DesktopWindow> window =
        platform::DesktopWindow::Open(settings, error);
    if (window) window->InstallTextMeasurer();
    if (!window) {
        // No game state was made, so the save is untouched; playing on headless would play it
        // unseen, which only --headless asks for.
        WindowRefused(opt, error);
        return 1;
    }
    const bool silent = !app::InstallGameSound(opt.mute);
    platform::InstallReviewPrompt(platform::MakeSdlReviewPrompt());
    platform::DesktopWindow* shown = window.get();
    platform::InstallDisplay(
        {[shown] { return shown->Fullscreen(); }, [shown](bool on) { shown->SetFullscreen(on); }});
    platform::InstallScreenCapture(
        {[shown](int w, int h) { shown->Renderer().DrawNextFrameAt(w, h); },
         [shown](render::Image& out) { return shown->Renderer().Capture(out); }});
    // The one line a start prints: a machine without sound is no fault, but worth knowing.
    std::printf("Leafhop %s (%s)%s\n", app::Version(), app::Commit(),
                silent ? ": no sound device, playing silently" : "");
    std::fflush(stdout);
    {
        engine::Engine engine;
        engine.Provide(cloud);
        app::SeedStart(engine, opt, engine::SystemEntropy);
        window->SyncScreenSize(engine);
        render::SceneDrawer drawer(engine, window->Renderer());
        // The house ads' screens are not on the first frame: built once it has been shown.
        content::BuildHouseAdScreensLater(true);
        content::InstalledReplayViewer() =
            WatchInAnotherWindow(settings.width, settings.height, opt.mute);
        window->AfterFirstFrame([&engine] { content::EnsureHouseAdScreens(engine); });
        engine.scenes().LoadNow(RegisterScenes(engine, opt.testbed));
        window->Run(engine);
        content::InstalledReplayViewer() = {};
    }
    const platform::DesktopWindow::Placement placement = window->CurrentPlacement();
    render::RememberWindow({placement.windowed, placement.fullscreen});
    platform::InstallDisplay({});
    platform::InstallScreenCapture({});
    return 0;
#else
    (void)opt;
    return 1;  // refused at start
#endif
}

#ifdef LEAFHOP_HAS_SDL
// A run that opens no window goes on in the binary built without the desktop backend beside
// this one, so that it does not carry SDL's window, sound and font libraries (8 MB of a
// headless run's 20). Without that binary it simply goes on here.
void HandOverToTheHeadlessBinary(char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    const std::filesystem::path headless = self.parent_path() / "leafhop-headless";
    if (!std::filesystem::is_regular_file(headless, ec)) return;
    execv(headless.c_str(), argv);
    // Only reached when it could not be started: the run goes on in this process.
}
#endif

}  // namespace

int main(int argc, char** argv) {
    platform::Options opt;
    std::string error;
    if (!platform::ParseCommandLine(argc, argv, opt, error)) {
        std::fprintf(stderr, "leafhop: %s\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(platform::UsageText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("leafhop %s (commit %s)\n", app::Version(), app::Commit());
        return 0;
    }
#ifdef LEAFHOP_HAS_SDL
    // Without a display a replay is checked headless.
    opt.watch = opt.watch && platform::DesktopWindow::MissingDisplay().empty();
    if ((opt.headless && !opt.watch) || opt.autoplay || !opt.saveTool.empty() ||
        !opt.replayTool.empty())
        HandOverToTheHeadlessBinary(argv);
#else
    opt.watch = false;
#endif
    if (!opt.saveTool.empty()) return RunSaveTool(argc, argv);
    if (!opt.replayTool.empty()) {
        // The kept runs are read as this game's: its version and content.
        const std::filesystem::path folder = FindContent(error);
        if (!folder.empty()) run::Identity() = {app::Version(), run::ContentStamp(folder.string())};
        return app::RunReplayTool(argc - 2, argv + 2, std::cout, std::cerr);
    }
    // A replay plays on a scratch copy of its own state: nothing of a save, a cloud folder,
    // the analytics or the ads is touched, whatever else was asked.
    if (!opt.replay.empty()) {
        opt.dataDir.clear();
        opt.cloudDir.clear();
        opt.analytics = "off";
        opt.ads = "off";
    }
    // Refused before anything is written, like an empty name: else every save fails on it.
    if (!opt.cloudDir.empty()) {
        if (const std::string problem = app::FolderProblem(opt.cloudDir); !problem.empty()) {
            std::fprintf(stderr, "leafhop: option --cloud-dir needs a folder: %s\n",
                         problem.c_str());
            return 2;
        }
    }
    // Told before any folder is taken: a start that cannot show its window touches nothing.
    if (!opt.headless) {
#ifdef LEAFHOP_HAS_SDL
        const std::string missing = platform::DesktopWindow::MissingDisplay();
#else
        const std::string missing = "this build has no window";
#endif
        if (!missing.empty()) {
            WindowRefused(opt, missing);
            return 1;
        }
    }
    // Held until the game ends: a second game on the same folder is refused, not raced.
    const std::optional<app::StartFolders> folders = app::StartFolders::Take(opt, error);
    if (!folders) return StartStops(opt, error);
    SetUpLog(opt);
    const std::filesystem::path contentFolder = FindContent(error);
    if (contentFolder.empty()) {
        engine::LogError(error);
        ShowWhyItStopped(opt, error);
        return 1;
    }
    engine::Log("Leafhop " + std::string(app::Version()) + " (" + app::Commit() +
                "), content from " + contentFolder.string());
    PointAtContent(contentFolder);
    // What every run records and every replay is checked against.
    run::Identity() = {app::Version(), run::ContentStamp(contentFolder.string())};
    SetUpServices(opt);
    platform::Developer().screenshotFolder = opt.screenshotDir;
    platform::Developer().showFps = opt.showFps;
#ifdef LEAFHOP_HAS_SDL
    platform::InstallSdlPreferredLanguages();
#endif
    int code = 0;
    if (!opt.replay.empty())
        code = opt.watch ? app::WatchReplay(opt, std::cout, std::cerr)
                         : app::RunReplayFile(opt.replay, std::cout, std::cerr);
    else if (opt.autoplay)
        code = app::RunAutoplay(opt, folders->cloud());
    else if (opt.monkey)
        code = app::RunMonkey(opt, folders->cloud());
    else
        code = opt.headless ? RunHeadless(opt, folders->cloud()) : RunWindow(opt, folders->cloud());
    // The events still queued reach the file, and the worker stops, before the process goes.
    platform::AnalyticsSink::Shared().SetFolder(std::nullopt);
    platform::InstallAdService(nullptr);
    return code;
}

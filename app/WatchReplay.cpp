#include "app/WatchReplay.h"

#ifdef LEAFHOP_HAS_SDL
#include <SDL_events.h>

#include <filesystem>
#include <memory>

#include "content/ContentFolder.h"
#include "content/ReplayControls.h"
#include "content/ReplayPlayback.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "host/engine/Engine.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/RasterImage.h"
#include "host/render/SceneDrawer.h"
#include "host/render/sdl/SdlRenderer.h"
#include "run/ReplayShelf.h"
#endif

namespace app {

#ifdef LEAFHOP_HAS_SDL
namespace {

void Shoot(platform::DesktopWindow& window, render::SceneDrawer& drawer, const engine::Engine& e,
           const platform::Options& opt, const std::string& name) {
    if (opt.screenshotDir.empty()) return;
    // A frame read back is asked for before it is drawn.
    window.Renderer().DrawNextFrameAt(e.screenWidth(), e.screenHeight());
    drawer.Draw();
    render::Image image;
    if (window.Renderer().Capture(image))
        render::WritePng(image, (std::filesystem::path(opt.screenshotDir) / name).string());
}

int Watch(content::ReplayPlayer& player, platform::DesktopWindow& window,
          const platform::Options& opt, std::ostream& out) {
    engine::Engine& e = player.engine();
    content::ReplayControls controls(player);
    window.SyncScreenSize(controls.engine());
    render::SceneDrawer drawer(e, window.Renderer());
    drawer.AddOverlay(
        [&](render::DrawList& list, const render::FrameView&) { controls.AppendTo(list); });
    const double frame = 1.0 / e.time().targetFrameRate;
    while (!controls.leaveAsked()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) controls.Leave();
            // The watcher's keys steer the playback and the rest goes to the controls; nothing
            // of the watcher's reaches the run.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                switch (event.key.keysym.scancode) {
                    case SDL_SCANCODE_ESCAPE:
                        controls.Leave();
                        break;
                    case SDL_SCANCODE_SPACE:
                    case SDL_SCANCODE_P:
                        controls.TogglePause();
                        break;
                    case SDL_SCANCODE_F:
                    case SDL_SCANCODE_2:
                        controls.ToggleFast();
                        break;
                    case SDL_SCANCODE_T:
                        Shoot(window, drawer, e, opt,
                              "replay-" + std::to_string(player.frame()) + ".png");
                        break;
                    case SDL_SCANCODE_END:
                    case SDL_SCANCODE_S:
                        controls.SkipToEnd();
                        break;
                    default:
                        break;
                }
                continue;
            }
            window.HandleEvent(event, controls.engine());
        }
        if (controls.leaveAsked() || window.Closed()) break;
        controls.Frame(frame);
        if (controls.leaveAsked()) break;
        // Standing still, the last frame is drawn again with its controls.
        if (!player.Tick()) drawer.Draw();
        window.Limiter().Wait(e.time().targetFrameRate);
    }
    // What was on the screen when the player left, for the desktop tests.
    Shoot(window, drawer, e, opt, "replay.png");
    const content::PlaybackResult played = player.Result();
    out << "watched " << opt.replay << ": score " << played.score << ", " << played.frames
        << " frames\n";
    return 0;
}

}  // namespace

bool InstallGameSound(bool mute) {
    // Muted: no sound device at all for this session; the saved sound setting is untouched.
    std::shared_ptr<audio::AudioOutput> output;
    if (mute)
        output = std::make_shared<audio::HeadlessAudio>();
    else
        output = audio::SdlAudioOutput::Open();
    const bool silent = !mute && output->Name() != "sdl";
    audio::InstallSystem(std::make_unique<audio::AudioSystem>(std::move(output)));
    audio::System().Clips().SetFolder(content::ContentFolder() + "/sounds");
    // The music takes a while to make: on a worker, so the first frame does not wait for it.
    audio::System().Clips().MakeInBackgroundAbove(2.0);
    return !silent;
}

int WatchReplay(const platform::Options& opt, std::ostream& out, std::ostream& err) {
    const run::ReplayRead read = run::ReplayShelf::Read(opt.replay);
    if (read.status != run::ReplayStatus::Ok) {
        // The same line as the headless check's.
        err << "leafhop: " << opt.replay << ": " << read.error << "\n";
        return 2;
    }
    // The run sounds as it did in the game's window.
    InstallGameSound(opt.mute);
    int code = 0;
    {
        content::ReplayPlayer player(read.replay, /*watched=*/true);
        if (!player.error().empty()) {
            err << "leafhop: " << opt.replay << ": " << player.error() << "\n";
            code = 2;
        } else {
            platform::WindowSettings settings;
            settings.width = opt.width;
            settings.height = opt.height;
            settings.fullscreen = opt.fullscreen;
            settings.title = "Leafhop";
            settings.iconPath = content::ContentFolder() + "/leafhop.svg";
            std::string error;
            std::unique_ptr<platform::DesktopWindow> window =
                platform::DesktopWindow::Open(settings, error);
            if (!window) {
                err << "leafhop: no window to watch the replay in: " << error << "\n";
                code = 1;
            } else {
                window->InstallTextMeasurer();
                code = Watch(player, *window, opt, out);
            }
        }
    }
    audio::InstallSystem(nullptr);
    return code;
}

#else
int WatchReplay(const platform::Options&, std::ostream&, std::ostream& err) {
    err << "leafhop: this build has no window\n";
    return 1;
}
#endif

}  // namespace app

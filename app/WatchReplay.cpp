#include "app/WatchReplay.h"

#ifdef LEAFHOP_HAS_SDL
#include <SDL_events.h>

#include <filesystem>
#include <memory>

#include "content/ContentFolder.h"
#include "content/GameLocalization.h"
#include "content/ReplayPlayback.h"
#include "host/engine/Engine.h"
#include "host/render/RasterImage.h"
#include "host/render/SceneDrawer.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "run/ReplayShelf.h"
#endif

namespace app {

#ifdef LEAFHOP_HAS_SDL
namespace {

// The badge and the controls, drawn over the run in the screen's pixels.
void DrawControls(render::DrawList& list, const engine::Engine& e, const std::string& badge,
                  const std::string& controls, const std::string& state) {
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    const float u = h / 1920.0f;
    const render::Layering top{render::Space::Screen, 1000, 0};
    render::ShapeItem& back = list.AddShape();
    back.position = {w / 2, h - 70 * u};
    back.size = {260 * u, 76 * u};
    back.color = render::Color::Hex(0xc8402f);
    back.layering = top;
    render::LabelItem& title = list.AddLabel();
    title.text = badge;
    title.fontSize = 46 * u;
    title.color = render::Color::Hex(0xffffff);
    title.position = back.position;
    title.box = back.size;
    title.layering = top;

    render::ShapeItem& strip = list.AddShape();
    strip.position = {w / 2, 60 * u};
    strip.size = {w, 120 * u};
    strip.color = render::Color::Hex(0x14281d);
    strip.layering = top;
    render::LabelItem& keys = list.AddLabel();
    keys.text = controls;
    keys.fontSize = 36 * u;
    keys.color = render::Color::Hex(0xffffff);
    keys.position = {w / 2, 60 * u};
    keys.box = {w - 40 * u, 110 * u};
    keys.layering = top;
    if (!state.empty()) {
        render::LabelItem& shown = list.AddLabel();
        shown.text = state;
        shown.fontSize = 46 * u;
        shown.color = render::Color::Hex(0xffffff);
        shown.position = {w / 2, 200 * u};
        shown.box = {260 * u, 80 * u};
        shown.layering = top;
        render::ShapeItem& behind = list.AddShape();
        behind.position = shown.position;
        behind.size = shown.box;
        behind.color = render::Color::Hex(0x14281d);
        behind.layering = {render::Space::Screen, 999, 0};
    }
}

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

}  // namespace

int WatchReplay(const platform::Options& opt, std::ostream& out, std::ostream& err) {
    const run::ReplayRead read = run::ReplayShelf::Read(opt.replay);
    if (read.status != run::ReplayStatus::Ok) {
        err << "leafhop: " << read.error << "\n";
        return 2;
    }
    content::ReplayPlayer player(read.replay, /*watched=*/true);
    if (!player.error().empty()) {
        err << "leafhop: " << opt.replay << ": " << player.error() << "\n";
        return 2;
    }
    platform::WindowSettings settings;
    settings.width = opt.width;
    settings.height = opt.height;
    settings.fullscreen = opt.fullscreen;
    settings.title = "Leafhop";
    settings.iconPath = content::ContentFolder() + "/leafhop.svg";
    std::string error;
    std::unique_ptr<platform::DesktopWindow> window = platform::DesktopWindow::Open(settings, error);
    if (!window) {
        err << "leafhop: no window to watch the replay in: " << error << "\n";
        return 1;
    }
    window->InstallTextMeasurer();
    engine::Engine& e = player.engine();
    // The run's own texts and the badge's: the tables load on the engine's next frame.
    text::Localization& texts = content::EnsureLocalization(e);
    std::string badge, controls, paused, ended;
    auto readTexts = [&] {
        if (!badge.empty() && badge != "replay_badge") return;
        badge = texts.Get("Translates", "replay_badge");
        controls = texts.Get("Translates", "replay_controls");
        paused = texts.Get("Translates", "replay_paused");
        ended = texts.Get("Translates", "replay_ended");
    };
    render::SceneDrawer drawer(e, window->Renderer());
    drawer.AddOverlay([&](render::DrawList& list, const render::FrameView&) {
        readTexts();
        const std::string state = player.done()          ? ended
                                  : player.paused()      ? paused
                                  : player.doubleSpeed() ? std::string("2×")
                                                         : std::string();
        DrawControls(list, e, badge, controls, state);
    });
    bool leave = false;
    while (!leave) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The player's keys steer the playback; none of them reaches the run.
            if (event.type == SDL_QUIT) leave = true;
            if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
            switch (event.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                    leave = true;
                    break;
                case SDL_SCANCODE_SPACE:
                case SDL_SCANCODE_P:
                    player.SetPaused(!player.paused());
                    break;
                case SDL_SCANCODE_F:
                case SDL_SCANCODE_2:
                    player.SetDoubleSpeed(!player.doubleSpeed());
                    break;
                case SDL_SCANCODE_T:
                    Shoot(*window, drawer, e, opt,
                          "replay-" + std::to_string(player.frame()) + ".png");
                    break;
                case SDL_SCANCODE_END:
                case SDL_SCANCODE_S:
                    player.SkipToEnd();
                    break;
                default:
                    break;
            }
        }
        if (leave) break;
        const uint64_t before = player.frame();
        player.Tick();
        // Standing still (paused or over), the last frame is drawn again with its controls.
        if (player.frame() == before) drawer.Draw();
        window->Limiter().Wait(e.time().targetFrameRate);
    }
    // What was on the screen when the player left, for the desktop tests.
    Shoot(*window, drawer, e, opt, "replay.png");
    const content::PlaybackResult played = player.Result();
    out << "watched " << opt.replay << ": score " << played.score << ", " << played.frames
        << " frames\n";
    return 0;
}
#else
int WatchReplay(const platform::Options&, std::ostream&, std::ostream& err) {
    err << "leafhop: this build has no window\n";
    return 1;
}
#endif

}  // namespace app

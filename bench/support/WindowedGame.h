#pragma once
// The game started in the real window as main() starts it (window and renderer, the text
// measure, sound with the music made on a worker, the scenes), for benchmarks that run it in a
// forked process of their own. The game state lives in a scratch folder.

#include <memory>
#include <string>

#include "bench/support/ScratchData.h"
#include "content/Ads.h"
#include "content/GameScenes.h"
#include "content/LaunchKey.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "host/engine/Engine.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"

namespace bench {

struct WindowedGame {
    ScratchData scratch;
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    std::string first;

    // Opens the window; false (with the reason printed) when there is none. Pictures are kept
    // between starts in the scratch folder unless the settings name another.
    bool OpenWindow(platform::WindowSettings settings) {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
#if __has_include("host/render/sdl/RasterDiskCache.h")
        if (settings.pictureCache.empty())
            settings.pictureCache = (scratch.path / "pictures").string();
#endif
#if __has_include("host/render/sdl/LaunchPicture.h")
        settings.launchKey = content::LaunchKey(content::kLoadingScene);
#endif
        std::string error;
        window = platform::DesktopWindow::Open(settings, error);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return false;
        }
        window->InstallTextMeasurer();
        return true;
    }
    void OpenSound() {
        audio::InstallSystem(std::make_unique<audio::AudioSystem>(audio::SdlAudioOutput::Open()));
        audio::System().Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
        audio::System().Clips().MakeInBackgroundAbove(2.0);
    }
    // The engine with the game's scenes, the first one loaded.
    void LoadScenes() {
        engine = std::make_unique<engine::Engine>();
        window->SyncScreenSize(*engine);
        drawer = std::make_unique<render::SceneDrawer>(*engine, window->Renderer());
        first = content::RegisterGameScenes(*engine);
#if __has_include("host/render/sdl/LaunchPicture.h")
        content::BuildHouseAdScreensLater(true);
        window->AfterFirstFrame([e = engine.get()] { content::EnsureHouseAdScreens(*e); });
#endif
        engine->scenes().LoadNow(first);
    }
    ~WindowedGame() {
        drawer.reset();
        engine.reset();
        window.reset();
        audio::InstallSystem(nullptr);
    }
};

}  // namespace bench

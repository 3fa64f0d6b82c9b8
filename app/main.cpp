#include <cstdio>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/SaveTool.h"
#include "content/DemoScene.h"
#include "host/engine/Engine.h"
#include "host/platform/CloudStore.h"
#include "host/platform/CommandLine.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"
#include "host/render/SpriteLibrary.h"
#include "host/storage/DataFolder.h"

#ifdef LEAFHOP_HAS_SDL
#include "host/audio/AudioSystem.h"
#include "host/audio/sdl/SdlAudioOutput.h"
#include "host/render/SceneDrawer.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#endif

namespace {

// Registers every scene and returns the one to open first.
std::string RegisterScenes(engine::Engine& engine) {
    content::RegisterDemoScene(engine);
    return "Demo";
}

void PointAtContent() {
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
}

int RunHeadless(const platform::Options& opt) {
    engine::Engine engine;
    if (opt.seed) engine.random().Seed(*opt.seed);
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
    engine.scenes().LoadNow(RegisterScenes(engine));
    platform::HeadlessRunner runner(engine, settings);
    uint64_t frames = runner.Run(opt.script.empty() ? nullptr : &script);
    std::printf("leafhop headless: scene %s, %llu frames (%.2f s of game time), seed %s\n",
                engine.scenes().activeName().c_str(), static_cast<unsigned long long>(frames),
                engine.time().scaledTime(),
                opt.seed ? std::to_string(*opt.seed).c_str() : "default");
    std::printf(
        "  objects made %llu, destroyed %llu; hops %d; contacts begun %d; random draws "
        "%llu; fingerprint %016llx\n",
        static_cast<unsigned long long>(engine.objectsCreated()),
        static_cast<unsigned long long>(engine.objectsDestroyed()), content::Demo().hops,
        content::Demo().contactsBegun, static_cast<unsigned long long>(engine.random().draws()),
        static_cast<unsigned long long>(platform::HeadlessRunner::Fingerprint(engine)));
    return 0;
}

int RunWindow(platform::Options opt) {
#ifdef LEAFHOP_HAS_SDL
    render::WindowSettings settings;
    settings.width = opt.width;
    settings.height = opt.height;
    settings.fullscreen = opt.fullscreen;
    std::string error;
    std::unique_ptr<render::DesktopWindow> window = render::DesktopWindow::Open(settings, error);
    if (!window) {
        std::printf("leafhop: No display: %s; running headless instead\n", error.c_str());
        opt.headless = true;
        if (!opt.frames && !opt.seconds) opt.frames = 600;
        return RunHeadless(opt);
    }
    audio::InstallSystem(std::make_unique<audio::AudioSystem>(audio::SdlAudioOutput::Open()));
    audio::System().Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
    {
        engine::Engine engine;
        if (opt.seed) engine.random().Seed(*opt.seed);
        window->SyncScreenSize(engine);
        render::SceneDrawer drawer(engine, window->Renderer());
        engine.scenes().LoadNow(RegisterScenes(engine));
        window->Run(engine);
    }
    return 0;
#else
    std::printf("leafhop: this build has no window; running headless instead\n");
    opt.headless = true;
    if (!opt.frames && !opt.seconds) opt.frames = 600;
    return RunHeadless(opt);
#endif
}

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
    if (!opt.saveTool.empty()) return RunSaveTool(argc, argv);
    if (!opt.dataDir.empty()) storage::SetDataFolderOverride(opt.dataDir);
    if (!opt.cloudDir.empty()) platform::CloudStore::Shared().SetFolder(opt.cloudDir);
    PointAtContent();
    if (opt.autoplay) return app::RunAutoplay(opt);
    return opt.headless ? RunHeadless(opt) : RunWindow(opt);
}

#include <cstdio>
#include <string>

#include "app/Autoplay.h"
#include "content/DemoScene.h"
#include "host/engine/Engine.h"
#include "host/platform/CommandLine.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"

namespace {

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
    content::RegisterDemoScene(engine);
    engine.scenes().LoadNow("Demo");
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
    if (!opt.saveTool.empty()) {
        std::fprintf(stderr, "leafhop: the save tool is not built yet\n");
        return 2;
    }
    if (opt.autoplay) return app::RunAutoplay(opt);
    if (!opt.headless) {
        std::printf("leafhop: no window yet in this build; running the headless demo instead\n");
        if (!opt.frames && !opt.seconds) opt.frames = 600;
    }
    return RunHeadless(opt);
}

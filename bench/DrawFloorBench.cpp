// The game's frame beside the floor of its drawing: a frame of steady play (the autoplay bot in
// a run) is recorded call by call with the pictures it drew from, and the bare replay program
// (bench/replay) draws that frame again and again with SDL alone. Both are timed the same way:
// the main thread's processor time a frame and the whole process's (every thread: the GL
// driver's fill threads, sound, picture helpers), over the same number of frames, with the
// game's own thread settings. Goal: game <= 1.3 x its replay, main thread and process each.
// Beside it the pixels the frame fills, in screens' worth (goal: at most 3).
//
// Each renderer and size runs in a process of its own. Under Xvfb, with a screen that holds the
// tallest window:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/DrawFloorBench [frames]
//   [--accelerated | --software] [--small | --large] [--keep FOLDER]
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/support/PlayedGame.h"
#include "host/audio/AudioSystem.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "player/Player.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Case {
    bool software = false;
    int width = 540, height = 960;
};

// In the child: plays into steady play, records a frame into `recording`, then times `frames`
// frames. Prints "game <renderer> <output w> <output h> <main us> <process us>".
int PlayAndRecord(const Case& c, int frames, const std::filesystem::path& recording,
                  const std::filesystem::path& out) {
    platform::WindowSettings s;
    s.softwareRenderer = c.software;
    s.vsync = false;
    s.width = c.width;
    s.height = c.height;
    std::string error;
    auto window = platform::DesktopWindow::Open(s, error);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    window->InstallTextMeasurer();
    // Under Xvfb a GL window is hidden and shown again as it is made; the game would take the
    // first for the player sending it away and pause the run. Those events are no play.
    for (int i = 0; i < 10; ++i) {
        SDL_Delay(20);
        SDL_PumpEvents();
    }
    SDL_FlushEvent(SDL_WINDOWEVENT);
    bench::PlayedGame g(11);
    window->SyncScreenSize(g.e);
    render::SceneDrawer drawer(g.e, window->Renderer());
    run::AutoplayBot::Settings settings;
    settings.seed = 11;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(g.e, settings);
    const auto frame = [&] {
        bot.BeforeFrame();
        window->PumpEvents(g.e);
        g.e.Frame(kFrame);
    };
    // Past the first runs' set-up: pictures rasterized, pools at their working size.
    for (int i = 0; i < 600; ++i) frame();
    // A run in progress: the character alive and time running (no pause, popup or lesson).
    const auto inRun = [&] {
        auto* hero = g.e.Find<player::Player>();
        return hero && !hero->isDead && g.e.time().scale() > 0.f;
    };
    for (int i = 0; i < 1200 && !inRun(); ++i) frame();
    if (!inRun()) {
        auto* hero = g.e.Find<player::Player>();
        std::fprintf(stderr, "no run in progress to record (scene %s, %s)\n",
                     std::string(g.e.scenes().activeName()).c_str(),
                     hero ? (hero->isDead ? "the hero dead" : "time stopped") : "no hero");
        for (const std::string& hold : g.e.time().holds())
            std::fprintf(stderr, "  held by %s\n", hold.c_str());
        return 1;
    }
    window->Renderer().RecordNextFrame(recording.string());
    frame();
    if (window->Renderer().FramesRecorded() != 1) {
        std::fprintf(stderr, "the frame was not recorded\n");
        return 1;
    }
    for (int i = 0; i < 10; ++i) frame();
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) frame();
    const double thread = (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
    const double process = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &info);
    const render::PixelRect area = window->Renderer().AreaInOutput();
    std::ofstream(out) << "game " << (info.name ? info.name : "?") << ' ' << area.w << ' ' << area.h
                       << ' ' << thread * 1e6 << ' ' << process * 1e6 << '\n';
    return 0;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool accelerated = true, software = true, small = true, large = true;
    std::string keep;  // a folder the recordings are left in, to be looked at
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else if (std::strcmp(argv[i], "--software") == 0)
            accelerated = false;
        else if (std::strcmp(argv[i], "--accelerated") == 0)
            software = false;
        else if (std::strcmp(argv[i], "--small") == 0)
            large = false;
        else if (std::strcmp(argv[i], "--large") == 0)
            small = false;
        else
            frames = std::max(30, std::atoi(argv[i]));
    }
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    audio::System().Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
    const auto replay =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "replay" / "FrameReplay";
    if (!std::filesystem::exists(replay)) {
        std::fprintf(stderr, "no replay program at %s\n", replay.c_str());
        return 1;
    }
    char pattern[] = "/tmp/leafhop-drawfloor-XXXXXX";
    if (keep.empty() && !::mkdtemp(pattern)) return 1;
    const std::filesystem::path scratch = keep.empty() ? pattern : keep;

    std::printf("%-9s %-9s | %-22s | %-22s | %-15s | %s\n", "renderer", "size",
                "game main / process us", "replay main / process", "game / replay", "overdraw");
    int status = 0;
    for (const bool inSoftware : {false, true}) {
        if (!(inSoftware ? software : accelerated)) continue;
        for (const bool isLarge : {false, true}) {
            if (!(isLarge ? large : small)) continue;
            const Case c{inSoftware, isLarge ? 1080 : 540, isLarge ? 1920 : 960};
            const std::string name =
                std::string(inSoftware ? "software" : "gl") + "-" + std::to_string(c.width);
            const auto recording = scratch / name;
            const auto gameOut = scratch / (name + ".game");
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) _exit(PlayAndRecord(c, frames, recording, gameOut));
            int childStatus = 0;
            waitpid(child, &childStatus, 0);
            std::istringstream game(Slurp(gameOut));
            std::string word, renderer;
            int w = 0, h = 0;
            double gameMain = 0, gameProcess = 0;
            game >> word >> renderer >> w >> h >> gameMain >> gameProcess;
            if (word != "game") {
                std::printf("%-9s %4dx%-4d | not measured (the game's process failed)\n",
                            inSoftware ? "software" : "gl", c.width, c.height);
                status = 1;
                continue;
            }
            const auto replayOut = scratch / (name + ".replay");
            const std::string command = replay.string() + " " + recording.string() +
                                        (inSoftware ? " --software" : "") + " --frames " +
                                        std::to_string(frames) + " > " + replayOut.string();
            if (std::system(command.c_str()) != 0) {
                std::printf("%-9s %4dx%-4d | the replay failed\n", renderer.c_str(), w, h);
                status = 1;
                continue;
            }
            // "replay ..." then "main_us X process_us Y overdraw Z".
            std::istringstream lines(Slurp(replayOut));
            std::string first, key;
            std::getline(lines, first);
            double replayMain = 0, replayProcess = 0, overdraw = 0;
            lines >> key >> replayMain >> key >> replayProcess >> key >> overdraw;
            std::printf(
                "%-9s %4dx%-4d | %9.0f / %9.0f | %9.0f / %9.0f | %5.2f / %5.2f x | %.2f screens "
                "(goals: <= 1.3 x, <= 3)\n",
                renderer.c_str(), w, h, gameMain, gameProcess, replayMain, replayProcess,
                gameMain / replayMain, gameProcess / replayProcess, overdraw);
            std::printf("  %s\n", first.c_str());
        }
    }
    std::error_code ec;
    if (keep.empty()) std::filesystem::remove_all(scratch, ec);
    return status;
}

// Time to the first drawn frame, in fresh processes: the game's start in the window (window and
// renderer, sound, the scenes, the first frame of the loading scene, up to its present) beside a
// bare SDL program that opens the same window with the same renderer and presents once, both
// forked from this program and measured in the same run. Goal: game <= 1.5 x bare. A first
// start (no pictures kept from before) and a later one (the pictures the first kept) are
// measured apart. The game's steps are printed too, so a slow one shows.
//
// A first start is a truly fresh machine's: every cache empty, the GL driver's compiled shaders
// included (MESA_SHADER_CACHE_DIR and XDG_CACHE_HOME point at an empty folder for each run, the
// bare program's too); the same start with the driver's shaders kept from an earlier one is
// printed beside it. The whole process's processor time to the first frame is given with each.
//
// Run it under Xvfb: xvfb-run -a build/release/bench/StartupBench [runs] [--software]
// (--game-only: one start of the game in this process, for a profiler; --pictures DIR: the
// folder it keeps its pictures in, so that a second one is a later start).
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ProcessCpu.h"
#include "bench/support/WindowedGame.h"

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Report {
    double cpu = 0;         // the whole process's processor time to the first frame
    double firstFrame = 0;  // seconds after the fork: the first present, whatever it showed
    double realFrame = 0;   // the game's own first frame (the same as firstFrame without a
                            // launch picture)
    bool launched = false;  // the first present showed the last start's first frame
    double window = 0, sound = 0, scenes = 0;
    unsigned rasterized = 0;
};

bool software = false;
bool gameOnly = false;
std::string pictures;  // the folder the game keeps its pictures in

void Bare(double forked, Report& r) {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("Leafhop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        w, -1,
        (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    r.firstFrame = r.realFrame = Now() - forked;
    r.cpu = bench::ProcessCpuSeconds();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(w);
    SDL_Quit();
}

// The game's own start in the window, step by step as main() takes it.
void Game(double forked, Report& r) {
    bench::WindowedGame game;
    platform::WindowSettings settings;
    settings.softwareRenderer = software;
    settings.vsync = false;
#if __has_include("host/render/sdl/RasterDiskCache.h")
    settings.pictureCache = pictures;
#endif
    if (!game.OpenWindow(settings)) return;
    r.window = Now() - forked;
    game.OpenSound();
    r.sound = Now() - forked;
    game.LoadScenes();
    r.scenes = Now() - forked;
    // The frame up to its present, without the frame limiter's wait after it.
    game.window->PumpEvents(*game.engine);
    game.engine->Frame(0.0);
    r.firstFrame = r.realFrame = Now() - forked;
    r.cpu = bench::ProcessCpuSeconds();
    r.rasterized = static_cast<unsigned>(game.window->Renderer().Rasters().Rasterized());
#if __has_include("host/render/sdl/LaunchPicture.h")
    if (auto at = game.window->Launch().ShownAt()) {
        r.launched = true;
        r.firstFrame = std::chrono::duration<double>(at->time_since_epoch()).count() - forked;
    }
    // What the window does after the first present (the launch picture kept for the next).
    game.window->FirstFrameShown();
#endif
}

// Where a run keeps the caches a program makes for itself (the GL driver's shaders, the fonts'
// cache); a fresh folder for every run is a fresh machine.
std::string caches;

Report Run(bool game) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const double forked = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!caches.empty()) {
            setenv("XDG_CACHE_HOME", caches.c_str(), 1);
            setenv("MESA_SHADER_CACHE_DIR", (caches + "/mesa_shader_cache").c_str(), 1);
        }
        Report r;
        if (game)
            Game(forked, r);
        else
            Bare(forked, r);
        if (write(fds[1], &r, sizeof r) != sizeof r) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Report r;
    const bool got = read(fds[0], &r, sizeof r) == sizeof r;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got ? r : Report{};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            kept = argv[++i];
        else if (std::strcmp(argv[i], "--software") == 0)
            software = true;
        else if (std::strcmp(argv[i], "--game-only") == 0)
            gameOnly = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    char scratch[] = "/tmp/leafhop-startup-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    pictures = std::string(scratch) + "/pictures";
    if (gameOnly) {
        // One start of the game in this process, for a profiler.
        if (!kept.empty()) pictures = kept;
        Report r;
        Game(Now(), r);
        std::printf("game first frame %.1f ms\n", r.firstFrame * 1e3);
        std::filesystem::remove_all(scratch);
        return 0;
    }
    struct Series {
        std::vector<double> game, real, window, sound, scenes, cpu;
        unsigned rasterized = 0;
        int launched = 0;
    };
    std::vector<double> bare;
    Series first, later, warmDriver;
    auto add = [](Series& s, const Report& g) {
        s.game.push_back(g.firstFrame);
        s.real.push_back(g.realFrame);
        s.launched += g.launched ? 1 : 0;
        s.window.push_back(g.window);
        s.sound.push_back(g.sound - g.window);
        s.scenes.push_back(g.scenes - g.sound);
        s.rasterized = g.rasterized;
        s.cpu.push_back(g.cpu);
    };
    std::vector<double> bareCpu;
    const std::string driver = std::string(scratch) + "/driver";
    for (int i = 0; i < runs; ++i) {
        // A fresh machine for each: the bare program, then the game's first start.
        caches = std::string(scratch) + "/fresh-bare";
        std::filesystem::remove_all(caches);
        std::filesystem::create_directories(caches);  // the driver makes its folder inside
        const Report b = Run(false);
        bare.push_back(b.firstFrame);
        bareCpu.push_back(b.cpu);
        caches = std::string(scratch) + "/fresh-game";
        std::filesystem::remove_all(caches);
        std::filesystem::create_directories(caches);
        std::filesystem::remove_all(pictures);
        add(first, Run(true));  // keeps its pictures for the next
        // A later start: the pictures the first kept, and the driver's shaders of this one.
        add(later, Run(true));
        // A first start again, with only the driver's shaders kept (as this bench measured
        // before): what the driver's compiling costs a start.
        caches = driver;
        std::filesystem::create_directories(caches);
        std::filesystem::remove_all(pictures);
        if (i == 0) Run(true);
        std::filesystem::remove_all(pictures);
        add(warmDriver, Run(true));
    }
    caches.clear();
    std::filesystem::remove_all(scratch);
    const double b = Median(bare);
    const double bc = Median(bareCpu);
    std::printf(
        "%s renderer, median of %d, every cache empty: bare SDL first frame %.1f ms (process cpu "
        "%.1f ms)\n",
        software ? "software" : "accelerated", runs, b * 1e3, bc * 1e3);
    for (const auto& [name, s] :
         {std::pair<const char*, const Series&>{"first start, fresh machine", first},
          std::pair<const char*, const Series&>{"first start, driver's shaders kept", warmDriver},
          std::pair<const char*, const Series&>{"later start", later}}) {
        const double g = Median(s.game), real = Median(s.real);
        std::printf(
            "  %s: game first frame %.1f ms = %.2f x bare (goal <= 1.5)%s; its own first frame "
            "%.1f ms = %.2f x bare: window %.1f ms, sound %.1f ms, scenes %.1f ms, first frame "
            "%.1f ms, %u pictures rasterized\n",
            name, g * 1e3, b > 0 ? g / b : 0,
            s.launched == 0                    ? ""
            : s.launched == int(s.game.size()) ? " (the launch picture)"
                                               : " (the launch picture in some runs)",
            real * 1e3, b > 0 ? real / b : 0, Median(s.window) * 1e3, Median(s.sound) * 1e3,
            Median(s.scenes) * 1e3,
            (real - Median(s.window) - Median(s.sound) - Median(s.scenes)) * 1e3, s.rasterized);
        std::printf("    process cpu to the first frame %.1f ms = %.2f x bare\n",
                    Median(s.cpu) * 1e3, bc > 0 ? Median(s.cpu) / bc : 0);
    }
    return 0;
}

// Peak resident memory (VmHWM) of the game, each case in a fresh process, beside its target:
//   headless   the game binary playing 20 seconds headless (goal <= 15 MB)
//   window     the game in a 540 x 960 window with SDL's software renderer: the menu, then a
//              run played by the bot (goal <= 80 MB)
// and the sprite textures' peak at 1080 x 1920 through the same play (goal <= 24 MB), with how
// many pictures were rasterized and evicted on the way.
// Then the window's peak beside a bare SDL program's (the same window, renderer and size,
// clearing and presenting as many frames), each in a fresh process, at 540 x 960 and
// 1080 x 1920 on both renderers (goal: game <= 1.3 x bare), with the whole process's processor
// time a frame.
//
// Run it under Xvfb with a screen large enough for the tall window:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/MemoryBench
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/ProcessCpu.h"
#include "bench/support/WindowedGame.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Figures {
    double peakMb = 0;
    double cpuFrame = 0;  // the whole process's, a frame of play
    double cachePeakMb = 0, cacheBudgetMb = 0;
    unsigned long long rasterized = 0, evicted = 0;
    unsigned long long steadyFrom = 0;  // then: rasterized over the last ten seconds of play
    bool ok = false;
};

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

// The menu for five seconds, then a run (and the next) played by the bot for twenty.
void PlayInTheWindow(int width, int height, Figures& f, bool software = true) {
    bench::WindowedGame game;
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.softwareRenderer = software;
    settings.vsync = false;
    if (!game.OpenWindow(settings)) return;
    game.OpenSound();
    game.LoadScenes();
    engine::Engine& e = *game.engine;
    e.time().targetFrameRate = 0;
    auto frame = [&] {
        game.window->PumpEvents(e);
        e.Frame(kFrame);
    };
    for (int i = 0; i < 300; ++i) frame();
    run::AutoplayBot::Settings bot;
    bot.seed = 3;
    bot.phases = UINT64_MAX;
    run::AutoplayBot player(e, bot);
    const render::SvgRasterCache& cache = game.window->Renderer().Rasters();
    const double cpuAt = bench::ProcessCpuSeconds();
    for (int i = 0; i < 1200; ++i) {
        if (i == 600) f.steadyFrom = cache.Rasterized();
        player.BeforeFrame();
        frame();
    }
    f.cpuFrame = (bench::ProcessCpuSeconds() - cpuAt) / 1200;
    f.steadyFrom = cache.Rasterized() - f.steadyFrom;
    f.cachePeakMb = static_cast<double>(cache.PeakBytes()) / (1 << 20);
    f.cacheBudgetMb = static_cast<double>(cache.Budget()) / (1 << 20);
    f.rasterized = cache.Rasterized();
    f.evicted = cache.Evicted();
    f.peakMb = PeakResidentMb();
    f.ok = true;
}

// A bare SDL program in the same window: the renderer asked for, cleared and presented for as
// many frames as the game plays.
void BareWindow(int width, int height, bool software, Figures& f) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w =
        SDL_CreateWindow("Leafhop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1,
                               (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                                   SDL_RENDERER_TARGETTEXTURE)
          : nullptr;
    if (!r) return;
    const double cpuAt = bench::ProcessCpuSeconds();
    for (int i = 0; i < 1500; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 29, 59, 42, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    f.cpuFrame = (bench::ProcessCpuSeconds() - cpuAt) / 1500;
    f.peakMb = PeakResidentMb();
    f.ok = true;
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
}

template <class Body>
Figures InChild(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Figures f;
        body(f);
        if (write(fds[1], &f, sizeof f) != sizeof f) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    Figures f;
    if (read(fds[0], &f, sizeof f) != sizeof f) f = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return f;
}

// The game binary itself, headless: its peak from the kernel's account of the child.
Figures Headless() {
    Figures f;
    const std::filesystem::path binary =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" /
        "leafhop";
    bench::ScratchData scratch;
    const std::string data = (scratch.path / "headless").string();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", data.c_str(), "--seconds",
              "20", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    f.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!f.ok) std::fprintf(stderr, "%s did not run headless\n", binary.c_str());
    return f;
}

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const Figures headless = Headless();
    std::printf("headless           peak RSS %6.1f MB (goal <= 15 MB)\n", headless.peakMb);
    std::fflush(stdout);
    const Figures window = InChild([](Figures& f) { PlayInTheWindow(540, 960, f); });
    if (window.ok)
        std::printf(
            "window 540x960     peak RSS %6.1f MB (goal <= 80 MB), software renderer; sprite "
            "textures peak %.1f MB of a %.1f MB budget, %llu rasterized (%llu in the last 10 s of "
            "play), %llu evicted\n",
            window.peakMb, window.cachePeakMb, window.cacheBudgetMb, window.rasterized,
            window.steadyFrom, window.evicted);
    std::fflush(stdout);
    const Figures tall = InChild([](Figures& f) { PlayInTheWindow(1080, 1920, f); });
    if (tall.ok)
        std::printf(
            "window 1080x1920   sprite textures peak %5.1f MB (goal <= 24 MB) of a %.1f MB "
            "budget, %llu rasterized (%llu in the last 10 s of play), %llu evicted; peak RSS %.1f "
            "MB\n",
            tall.cachePeakMb, tall.cacheBudgetMb, tall.rasterized, tall.steadyFrom, tall.evicted,
            tall.peakMb);
    std::fflush(stdout);
    bool ok = headless.ok && window.ok && tall.ok;
    for (const bool software : {false, true}) {
        for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            const Figures bare = InChild([&](Figures& f) { BareWindow(w, h, software, f); });
            const Figures game = InChild([&](Figures& f) { PlayInTheWindow(w, h, f, software); });
            ok = ok && bare.ok && game.ok;
            if (!bare.ok || !game.ok) continue;
            std::printf(
                "%-8s %4dx%-4d peak RSS game %6.1f MB, bare SDL %6.1f MB = %.2f x bare (goal <= "
                "1.3); sprite textures peak %.1f MB; process cpu a frame %.2f ms, bare %.2f ms\n",
                software ? "software" : "GL", w, h, game.peakMb, bare.peakMb,
                game.peakMb / bare.peakMb, game.cachePeakMb, game.cpuFrame * 1e3,
                bare.cpuFrame * 1e3);
            std::fflush(stdout);
        }
    }
    return ok ? 0 : 1;
}

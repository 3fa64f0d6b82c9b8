// The main thread's processor time for a played frame of the real game in the real window,
// beside an empty frame (clear and present only) of the same window and renderer, measured in
// the same run, once with SDL's accelerated renderer and once with its software renderer. Then
// what the frame limiter costs the thread per frame at 60 frames a second, beside the frame.
// Goals: played / empty <= 1.3 (accelerated renderer), limiter <= 5 % of the frame.
//
// Run it under Xvfb: xvfb-run -a build/release/bench/WindowFrameBench [frames]
// [--accelerated | --software]
// (without a display it draws into SDL's offscreen video driver).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PlayedGame.h"
#include "host/audio/AudioSystem.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

using bench::CpuSeconds;

struct Figures {
    std::string renderer;
    double empty = 0, played = 0, limiter = 0;
};

std::unique_ptr<render::DesktopWindow> OpenWindow(bool software) {
    render::WindowSettings s;
    s.softwareRenderer = software;
    s.vsync = false;
    std::string error;
    auto w = render::DesktopWindow::Open(s, error);
    if (!w) std::fprintf(stderr, "no window: %s\n", error.c_str());
    return w;
}

// The machine is shared: another process can slow any frame down, never speed it up. Each
// figure is the sum, over a fixed sequence of frames, of each frame's least time over a few
// repeats of that same sequence.
constexpr int kRepeats = 3;

double SumOfLeast(const std::vector<std::vector<double>>& repeats) {
    double sum = 0;
    for (std::size_t i = 0; i < repeats.front().size(); ++i) {
        double least = repeats.front()[i];
        for (const auto& r : repeats) least = std::min(least, r[i]);
        sum += least;
    }
    return sum;
}

// Clear and present only, on the window's own renderer.
double EmptyFrameSeconds(render::DesktopWindow& window, int frames) {
    SDL_Renderer* r = SDL_GetRenderer(window.Handle());
    auto frame = [r] {
        SDL_SetRenderDrawColor(r, 29, 59, 42, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    };
    for (int i = 0; i < 30; ++i) frame();
    std::vector<std::vector<double>> repeats(kRepeats, std::vector<double>(frames));
    for (auto& times : repeats) {
        for (double& t : times) {
            const double start = CpuSeconds();
            frame();
            t = CpuSeconds() - start;
        }
    }
    return SumOfLeast(repeats) / frames;
}

Figures Measure(bool software, int frames) {
    Figures f;
    auto window = OpenWindow(software);
    if (!window) return f;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &info);
    f.renderer = info.name ? info.name : "?";
    f.empty = EmptyFrameSeconds(*window, frames);
    std::vector<std::vector<double>> repeats(kRepeats, std::vector<double>(frames));
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // Each repeat plays the same frames from the same start: a fresh game on the same seed,
        // pictures and labels made again.
        window->Renderer().ClearCaches();
        bench::PlayedGame g(11);
        window->SyncScreenSize(g.e);
        render::SceneDrawer drawer(g.e, window->Renderer());
        run::AutoplayBot::Settings settings;
        settings.seed = 11;
        settings.phases = UINT64_MAX;
        run::AutoplayBot bot(g.e, settings);
        auto frame = [&] {
            bot.BeforeFrame();
            window->PumpEvents(g.e);
            g.e.Frame(kFrame);
        };
        // Past the first runs' set-up: pictures rasterized, pools at their working size.
        for (int i = 0; i < 600; ++i) frame();
        for (double& t : repeats[static_cast<std::size_t>(repeat)]) {
            const double start = CpuSeconds();
            frame();
            t = CpuSeconds() - start;
        }
        if (repeat + 1 < kRepeats) continue;

        // Then at 60 frames a second, the limiter holding the cadence: its own time.
        const int limited = 120;
        render::FrameLimiter& limiter = window->Limiter();
        limiter.Reset();
        double waiting = 0;
        for (int i = 0; i < limited; ++i) {
            frame();
            const double before = CpuSeconds();
            limiter.Wait(60);
            waiting += CpuSeconds() - before;
        }
        f.limiter = waiting / limited;
    }
    f.played = SumOfLeast(repeats) / frames;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool accelerated = true, software = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0)
            accelerated = false;
        else if (std::strcmp(argv[i], "--accelerated") == 0)
            software = false;
        else
            frames = std::max(60, std::atoi(argv[i]));
    }
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    audio::System().Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
    for (bool inSoftware : {false, true}) {
        if (!(inSoftware ? software : accelerated)) continue;
        const Figures f = Measure(inSoftware, frames);
        if (f.renderer.empty()) return 1;
        std::printf(
            "%-10s empty frame %7.1f us | played frame %7.1f us = %.2f x empty (goal <= 1.3) | "
            "limiter %6.1f us a frame = %.1f %% of the played frame (goal <= 5 %%)\n",
            f.renderer.c_str(), f.empty * 1e6, f.played * 1e6, f.played / f.empty, f.limiter * 1e6,
            100.0 * f.limiter / f.played);
    }
    return 0;
}

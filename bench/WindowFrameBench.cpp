// The main thread's processor time for a played frame of the real game in the real window,
// beside an empty frame (clear and present only) of the same window and renderer, measured in
// the same run, once with SDL's accelerated renderer and once with its software renderer. Then
// what the frame limiter costs the thread per frame at 60 frames a second, beside the frame.
// Goals: played / empty <= 1.3 (accelerated renderer), limiter <= 5 % of the frame.
// Each frame is also split into its stages (the game, collecting the draw lists, handing them
// to SDL, SDL's calls into the driver, the present), and the limiter is set beside one bare
// sleep of the thread, which is what any wait that does not spin costs at least.
//
// llvmpipe (the software GL driver under Xvfb) fills pixels on threads of its own, as a GPU
// would, unless it has a single processor to run on: then it fills on the drawing thread and
// the figure becomes one of fill rate. Pinned to one core, the bench asks it for two threads
// (LP_NUM_THREADS, unless set).
//
// Run it under Xvfb: xvfb-run -a build/release/bench/WindowFrameBench [frames]
// [--accelerated | --software]
// (without a display it draws into SDL's offscreen video driver).
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PlayedGame.h"
#include "host/audio/AudioSystem.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

using bench::CpuSeconds;

// Where a frame's time goes, in seconds a frame.
struct Stages {
    double events = 0, game = 0, collect = 0, submit = 0, flush = 0, present = 0;
};

struct Figures {
    std::string renderer;
    double empty = 0, played = 0, limiter = 0, bareSleep = 0;
    Stages emptyStages, playedStages;
    double drawCalls = 0;  // a played frame's, on average
    int mostDrawCalls = 0;
    double overTwenty = 0;  // share of played frames with more than 20
};

// The frame's stages, timed around the renderer's calls: what SDL was handed (our walk and its
// queue) apart from what it sends to the driver (flushed before the present) and the present.
class StagedRenderer final : public render::Renderer {
  public:
    explicit StagedRenderer(render::SdlRenderer& inner, SDL_Renderer* sdl)
        : inner(inner), sdl(sdl) {}
    std::string_view Name() const override { return inner.Name(); }
    render::PixelRect PlayArea() const override { return inner.PlayArea(); }
    void BeginFrame(const render::FrameView& view) override {
        const double start = CpuSeconds();
        inner.BeginFrame(view);
        now.submit += CpuSeconds() - start;
    }
    void Submit(const render::DrawList& list) override {
        const double start = CpuSeconds();
        inner.Submit(list);
        now.submit += CpuSeconds() - start;
    }
    void EndFrame() override {
        double start = CpuSeconds();
        SDL_RenderFlush(sdl);
        now.flush += CpuSeconds() - start;
        start = CpuSeconds();
        inner.EndFrame();
        now.present += CpuSeconds() - start;
    }
    bool Capture(render::Image& out) override { return inner.Capture(out); }

    Stages now;  // this frame's, so far

  private:
    render::SdlRenderer& inner;
    SDL_Renderer* sdl;
};

std::unique_ptr<platform::DesktopWindow> OpenWindow(bool software) {
    platform::WindowSettings s;
    s.softwareRenderer = software;
    s.vsync = false;
    std::string error;
    auto w = platform::DesktopWindow::Open(s, error);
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

// The stages of the least of each frame's repeats, a frame.
Stages StagesOfLeast(const std::vector<std::vector<double>>& repeats,
                     const std::vector<std::vector<Stages>>& stages) {
    Stages sum;
    const std::size_t frames = repeats.front().size();
    for (std::size_t i = 0; i < frames; ++i) {
        std::size_t best = 0;
        for (std::size_t r = 1; r < repeats.size(); ++r)
            if (repeats[r][i] < repeats[best][i]) best = r;
        const Stages& s = stages[best][i];
        sum.events += s.events;
        sum.game += s.game;
        sum.collect += s.collect;
        sum.submit += s.submit;
        sum.flush += s.flush;
        sum.present += s.present;
    }
    const double n = static_cast<double>(frames);
    return {sum.events / n, sum.game / n,  sum.collect / n,
            sum.submit / n, sum.flush / n, sum.present / n};
}

// One sleep to an absolute time a frame ahead, as a limiter that does not spin needs at least:
// what blocking and waking costs the thread on this machine, a frame.
double BareSleepSeconds(int frames) {
    double spent = 0;
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    for (int i = 0; i < frames; ++i) {
        due.tv_nsec += static_cast<long>(kFrame * 1e9);
        if (due.tv_nsec >= 1'000'000'000) {
            due.tv_nsec -= 1'000'000'000;
            ++due.tv_sec;
        }
        const double start = CpuSeconds();
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
        spent += CpuSeconds() - start;
    }
    return spent / frames;
}

// Clear and present only, on the window's own renderer.
double EmptyFrameSeconds(platform::DesktopWindow& window, int frames, Stages& stages) {
    SDL_Renderer* r = SDL_GetRenderer(window.Handle());
    Stages now;
    auto frame = [r, &now] {
        double start = CpuSeconds();
        SDL_SetRenderDrawColor(r, 29, 59, 42, 255);
        SDL_RenderClear(r);
        now.submit = CpuSeconds() - start;
        start = CpuSeconds();
        SDL_RenderFlush(r);
        now.flush = CpuSeconds() - start;
        start = CpuSeconds();
        SDL_RenderPresent(r);
        now.present = CpuSeconds() - start;
    };
    for (int i = 0; i < 30; ++i) frame();
    std::vector<std::vector<double>> repeats(kRepeats, std::vector<double>(frames));
    std::vector<std::vector<Stages>> staged(kRepeats, std::vector<Stages>(frames));
    for (std::size_t k = 0; k < repeats.size(); ++k) {
        for (std::size_t i = 0; i < repeats[k].size(); ++i) {
            const double start = CpuSeconds();
            frame();
            repeats[k][i] = CpuSeconds() - start;
            staged[k][i] = now;
        }
    }
    stages = StagesOfLeast(repeats, staged);
    return SumOfLeast(repeats) / frames;
}

Figures Measure(bool software, int frames) {
    Figures f;
    auto window = OpenWindow(software);
    if (!window) return f;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &info);
    f.renderer = info.name ? info.name : "?";
    f.empty = EmptyFrameSeconds(*window, frames, f.emptyStages);
    std::vector<std::vector<double>> repeats(kRepeats, std::vector<double>(frames));
    std::vector<std::vector<Stages>> staged(kRepeats, std::vector<Stages>(frames));
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        // Each repeat plays the same frames from the same start: a fresh game on the same seed,
        // pictures and labels made again.
        window->Renderer().ClearCaches();
        bench::PlayedGame g(11);
        window->SyncScreenSize(g.e);
        SDL_Renderer* sdl = SDL_GetRenderer(window->Handle());
        StagedRenderer staging(window->Renderer(), sdl);
        render::SceneDrawer drawer(g.e, staging);
        double drawing = 0;
        g.e.SetDrawHook([&] {
            const double start = CpuSeconds();
            drawer.Draw();
            drawing = CpuSeconds() - start;
        });
        run::AutoplayBot::Settings settings;
        settings.seed = 11;
        settings.phases = UINT64_MAX;
        run::AutoplayBot bot(g.e, settings);
        double events = 0;
        auto frame = [&] {
            bot.BeforeFrame();
            const double start = CpuSeconds();
            window->PumpEvents(g.e);
            events = CpuSeconds() - start;
            g.e.Frame(kFrame);
        };
        // Past the first runs' set-up: pictures rasterized, pools at their working size.
        for (int i = 0; i < 600; ++i) frame();
        const auto k = static_cast<std::size_t>(repeat);
        for (std::size_t i = 0; i < repeats[k].size(); ++i) {
            staging.now = {};
            const double start = CpuSeconds();
            frame();
            const double t = CpuSeconds() - start;
            repeats[k][i] = t;
            if (k == 0) {
                const int calls = window->Renderer().DrawCalls();
                f.drawCalls += calls;
                f.mostDrawCalls = std::max(f.mostDrawCalls, calls);
                if (calls > 20) f.overTwenty += 1;
            }
            Stages& s = staging.now;
            s.collect = drawing - s.submit - s.flush - s.present;
            s.events = events;
            s.game = t - drawing - events;
            staged[k][i] = s;
        }
        if (repeat + 1 < kRepeats) continue;

        // Then at 60 frames a second, the limiter holding the cadence: its own time.
        const int limited = 120;
        platform::FrameLimiter& limiter = window->Limiter();
        limiter.Reset();
        double waiting = 0;
        for (int i = 0; i < limited; ++i) {
            frame();
            const double before = CpuSeconds();
            limiter.Wait(60);
            waiting += CpuSeconds() - before;
        }
        f.limiter = waiting / limited;
        f.bareSleep = BareSleepSeconds(limited);
    }
    f.played = SumOfLeast(repeats) / frames;
    f.drawCalls /= frames;
    f.overTwenty /= frames;
    f.playedStages = StagesOfLeast(repeats, staged);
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
    setenv("LP_NUM_THREADS", "2", 0);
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
        const auto line = [](const char* what, const Stages& s) {
            std::printf(
                "  %-6s events %5.1f | game %6.1f | collect %6.1f | to SDL %6.1f | SDL to driver "
                "%6.1f | present "
                "%6.1f us\n",
                what, s.events * 1e6, s.game * 1e6, s.collect * 1e6, s.submit * 1e6, s.flush * 1e6,
                s.present * 1e6);
        };
        line("empty", f.emptyStages);
        line("played", f.playedStages);
        std::printf(
            "  draw calls a played frame %.1f on average, %d at most, more than 20 in %.1f %% of "
            "frames\n",
            f.drawCalls, f.mostDrawCalls, 100.0 * f.overTwenty);
        std::printf(
            "  one bare sleep a frame costs the thread %.1f us (the least a limiter costs)\n",
            f.bareSleep * 1e6);
    }
    return 0;
}

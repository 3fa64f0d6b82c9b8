// The main thread's processor time for a played frame of the real game in the real window,
// beside an empty frame (clear and present only) of the same window and renderer, measured in
// the same run, once with SDL's accelerated renderer and once with its software renderer. Then
// what the frame limiter costs the thread per frame at 60 frames a second, beside the frame.
// Goals: played / empty <= 1.3 (accelerated renderer), limiter <= 5 % of the frame.
// Each frame is also split into its stages (the game, collecting the draw lists, handing them
// to SDL, SDL's calls into the driver, the present), and the limiter is set beside one bare
// sleep of the thread, which is what any wait that does not spin costs at least.
//
// Every figure is given for the main thread and for the whole process (all its threads: the GL
// driver fills pixels on threads of its own, as a GPU would), each as the least of a few
// repeats of the same frames and as the mean of the frames as they came. The driver runs with
// the threads it picks for itself, as in the game.
//
// Then the game as main() starts it (the first scene, then runs played by the bot), in a
// process of its own at each window size up to 1080 x 1920 on both renderers: the wall time of
// a played frame at the 50th and 95th percentile (goal: p95 <= 16.7 ms, 60 frames a second), the
// processor time a frame, and the pictures rasterized while playing steadily (goal: none).
//
// Run it under Xvfb with a screen large enough for the tall window:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/WindowFrameBench [frames]
//   [--accelerated | --software] [--sizes-only | --no-sizes | --size WxH]
// (without a display it draws into SDL's offscreen video driver).
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/PlayedGame.h"
#include "bench/support/ProcessCpu.h"
#include "bench/support/WindowedGame.h"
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
    // The whole process: least of the repeats, and the mean of every frame as it came.
    double emptyProcess = 0, playedProcess = 0, emptyMean = 0, playedMean = 0;
    double emptyProcessMean = 0, playedProcessMean = 0;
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
double EmptyFrameSeconds(platform::DesktopWindow& window, int frames, Stages& stages, Figures& f) {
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
    std::vector<std::vector<double>> process(kRepeats, std::vector<double>(frames));
    std::vector<std::vector<Stages>> staged(kRepeats, std::vector<Stages>(frames));
    const double threadStart = CpuSeconds(), processStart = bench::ProcessCpuSeconds();
    for (std::size_t k = 0; k < repeats.size(); ++k) {
        for (std::size_t i = 0; i < repeats[k].size(); ++i) {
            const double start = CpuSeconds(), processAt = bench::ProcessCpuSeconds();
            frame();
            repeats[k][i] = CpuSeconds() - start;
            process[k][i] = bench::ProcessCpuSeconds() - processAt;
            staged[k][i] = now;
        }
    }
    const double all = static_cast<double>(kRepeats) * frames;
    f.emptyMean = (CpuSeconds() - threadStart) / all;
    f.emptyProcessMean = (bench::ProcessCpuSeconds() - processStart) / all;
    f.emptyProcess = SumOfLeast(process) / frames;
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
    f.empty = EmptyFrameSeconds(*window, frames, f.emptyStages, f);
    std::vector<std::vector<double>> repeats(kRepeats, std::vector<double>(frames));
    std::vector<std::vector<double>> process(kRepeats, std::vector<double>(frames));
    double threadSum = 0, processSum = 0;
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
            const double start = CpuSeconds(), processAt = bench::ProcessCpuSeconds();
            frame();
            const double t = CpuSeconds() - start;
            repeats[k][i] = t;
            process[k][i] = bench::ProcessCpuSeconds() - processAt;
            threadSum += t;
            processSum += process[k][i];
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
    f.playedProcess = SumOfLeast(process) / frames;
    f.playedMean = threadSum / (static_cast<double>(kRepeats) * frames);
    f.playedProcessMean = processSum / (static_cast<double>(kRepeats) * frames);
    f.drawCalls /= frames;
    f.overTwenty /= frames;
    f.playedStages = StagesOfLeast(repeats, staged);
    return f;
}

// One window size: played frames as they come, after the first runs' set-up.
struct SizeFigures {
    int width = 0, height = 0;  // the play area drawn
    double emptyP95 = 0, emptyProcess = 0;
    double p50 = 0, p95 = 0, worst = 0;
    double thread = 0, process = 0;  // means a frame
    std::uint64_t rasterized = 0, remade = 0, evicted = 0, stoodIn = 0;
    double peakMb = 0, budgetMb = 0, frameMb = 0;
    double scaled = 0;  // pictures copied scaled, a frame
    bool ok = false;
};

// Pictures made again after they were freed; the cache counts them where it can.
template <class Cache>
auto RemadeBy(const Cache& cache, int) -> decltype(cache.Remade()) {
    return cache.Remade();
}
template <class Cache>
std::uint64_t RemadeBy(const Cache&, long) {
    return 0;
}

// The game as main() starts it, in a fresh scratch folder: the first scene for five seconds,
// then runs played by the bot (the first of them teaching the hops), then the frames measured.
SizeFigures MeasureSize(bool software, int width, int height, int frames) {
    SizeFigures f;
    bench::WindowedGame game;
    platform::WindowSettings s;
    s.softwareRenderer = software;
    s.vsync = false;
    s.width = width;
    s.height = height;
    if (!game.OpenWindow(s)) return f;
    platform::DesktopWindow& window = *game.window;
    const render::PixelRect area = window.Renderer().AreaInOutput();
    f.width = area.w;
    f.height = area.h;
    {
        SDL_Renderer* r = SDL_GetRenderer(window.Handle());
        std::vector<double> wall;
        const double processAt = bench::ProcessCpuSeconds();
        for (int i = 0; i < 150; ++i) {
            const double start = bench::WallSeconds();
            SDL_SetRenderDrawColor(r, 29, 59, 42, 255);
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
            if (i >= 30) wall.push_back(bench::WallSeconds() - start);
        }
        f.emptyProcess = (bench::ProcessCpuSeconds() - processAt) / 150;
        f.emptyP95 = bench::Percentile(wall, 0.95);
    }
    game.OpenSound();
    game.LoadScenes();
    engine::Engine& e = *game.engine;
    e.time().targetFrameRate = 0;
    auto frame = [&] {
        window.PumpEvents(e);
        e.Frame(kFrame);
    };
    // LEAFHOP_BENCH_UNBOUNDED: no budget, so the pictures' peak is the working set.
    if (std::getenv("LEAFHOP_BENCH_UNBOUNDED")) window.Renderer().Rasters().SetBudget(0);
    for (int i = 0; i < 300; ++i) frame();
    run::AutoplayBot::Settings settings;
    settings.seed = 11;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(e, settings);
    for (int i = 0; i < 600; ++i) {
        bot.BeforeFrame();
        frame();
    }
    const render::SvgRasterCache& cache = window.Renderer().Rasters();
    const std::uint64_t rasterized = cache.Rasterized(), evicted = cache.Evicted(),
                        stoodIn = cache.StoodIn();
    const std::uint64_t remade = RemadeBy(cache, 0);
    std::vector<double> wall(static_cast<std::size_t>(frames));
    const double threadAt = CpuSeconds(), processAt = bench::ProcessCpuSeconds();
    for (double& w : wall) {
        const double start = bench::WallSeconds();
        bot.BeforeFrame();
        frame();
        w = bench::WallSeconds() - start;
        f.scaled += window.Renderer().Scaled();
    }
    f.scaled /= frames;
    f.thread = (CpuSeconds() - threadAt) / frames;
    f.process = (bench::ProcessCpuSeconds() - processAt) / frames;
    f.p50 = bench::Percentile(wall, 0.5);
    f.p95 = bench::Percentile(wall, 0.95);
    f.worst = bench::Percentile(wall, 1.0);
    f.rasterized = cache.Rasterized() - rasterized;
    f.remade = RemadeBy(cache, 0) - remade;
    f.evicted = cache.Evicted() - evicted;
    f.stoodIn = cache.StoodIn() - stoodIn;
    f.peakMb = static_cast<double>(cache.PeakBytes()) / (1 << 20);
    f.budgetMb = static_cast<double>(cache.Budget()) / (1 << 20);
    f.frameMb = static_cast<double>(cache.PeakFrameBytes()) / (1 << 20);
    f.ok = true;
    return f;
}

// Each size in a process of its own, as a player starts the game at it.
SizeFigures MeasureSizeApart(bool software, int width, int height, int frames) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const SizeFigures f = MeasureSize(software, width, height, frames);
        if (write(fds[1], &f, sizeof f) != sizeof f) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    SizeFigures f;
    if (read(fds[0], &f, sizeof f) != sizeof f) f = {};
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return f;
}

void PrintSizes(bool accelerated, bool software, int frames, int onlyWidth, int onlyHeight) {
    constexpr int kSizes[][2] = {{360, 640}, {540, 960}, {720, 1280}, {1080, 1920}};
    for (bool inSoftware : {false, true}) {
        if (!(inSoftware ? software : accelerated)) continue;
        for (const auto& size : kSizes) {
            if (onlyWidth > 0 && (size[0] != onlyWidth || size[1] != onlyHeight)) continue;
            const SizeFigures f = MeasureSizeApart(inSoftware, size[0], size[1], frames);
            if (!f.ok) continue;
            std::printf(
                "%-8s %4dx%-4d played frame wall p50 %6.2f ms, p95 %6.2f ms (goal <= 16.7), worst "
                "%6.1f ms | cpu a frame: main thread %6.2f ms, process %6.2f ms | empty frame: "
                "wall p95 %5.2f ms, process %5.2f ms | steady: %llu rasterized (%llu of them made "
                "before), %llu evicted, %llu stood in, %.1f scaled copies a frame; pictures "
                "peak %.1f of %.1f MB, one frame's "
                "at most %.1f MB\n",
                inSoftware ? "software" : "GL", f.width, f.height, f.p50 * 1e3, f.p95 * 1e3,
                f.worst * 1e3, f.thread * 1e3, f.process * 1e3, f.emptyP95 * 1e3,
                f.emptyProcess * 1e3, static_cast<unsigned long long>(f.rasterized),
                static_cast<unsigned long long>(f.remade),
                static_cast<unsigned long long>(f.evicted),
                static_cast<unsigned long long>(f.stoodIn), f.scaled, f.peakMb, f.budgetMb,
                f.frameMb);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool accelerated = true, software = true, stages = true, sizes = true;
    int onlyWidth = 0, onlyHeight = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d", &onlyWidth, &onlyHeight) == 2) {
            stages = false;
            ++i;
        } else if (std::strcmp(argv[i], "--sizes-only") == 0)
            stages = false;
        else if (std::strcmp(argv[i], "--no-sizes") == 0)
            sizes = false;
        else if (std::strcmp(argv[i], "--software") == 0)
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
        if (!stages || !(inSoftware ? software : accelerated)) continue;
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
        std::printf(
            "  whole process: empty frame %7.1f us, played frame %7.1f us = %.2f x empty (least "
            "of %d) | means of the frames as they came: main thread %.1f / %.1f us, process %.1f "
            "/ %.1f us = %.2f x empty\n",
            f.emptyProcess * 1e6, f.playedProcess * 1e6, f.playedProcess / f.emptyProcess, kRepeats,
            f.emptyMean * 1e6, f.playedMean * 1e6, f.emptyProcessMean * 1e6,
            f.playedProcessMean * 1e6, f.playedProcessMean / f.emptyProcessMean);
        line("empty", f.emptyStages);
        line("played", f.playedStages);
        std::printf(
            "  draw calls a played frame %.1f on average, %d at most, more than 20 in %.1f %% of "
            "frames\n",
            f.drawCalls, f.mostDrawCalls, 100.0 * f.overTwenty);
        std::printf(
            "  one bare sleep a frame costs the thread %.1f us (the least a limiter costs)\n",
            f.bareSleep * 1e6);
        std::fflush(stdout);
    }
    if (sizes) PrintSizes(accelerated, software, frames, onlyWidth, onlyHeight);
    return 0;
}

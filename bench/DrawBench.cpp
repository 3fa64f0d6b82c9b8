// The CPU cost of drawing a frame through the desktop backend: an empty frame, then 300 sprites
// with 30 labels whose text stays the same, then the same scene with every label changing each
// frame, then the steady scene with a menu (title, clipped list of buttons) over it. Each figure is
// also printed as a ratio to the empty frame measured in this run. Last, what putting the
// world's items in drawing order costs (lower on the screen in front within a layer), beside
// collecting them.
//
// Run it under Xvfb (xvfb-run -a build/release/bench/DrawBench) for the X11 window with SDL's
// software renderer; without a display it draws into SDL's offscreen video driver.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/LabelView.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"

#ifdef LEAFHOP_HAS_SDL
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/text/sdl/SdlTextRenderer.h"
#endif

#include "bench/support/CountingAllocator.h"

namespace {

constexpr int kSprites = 300;
constexpr int kLabels = 30;

// A field of the game's pictures (tiles, the character, stars, hazards), all in view, one in
// seven turned; and labels like the score's.
struct Scene {
    engine::Engine e;
    std::vector<render::LabelView*> labels;

    explicit Scene(bool populated) {
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        auto& cam = e.CreateObject("Main Camera");
        cam.AddComponent<engine::Camera>().size = 6.5f;
        e.time().targetFrameRate = 0;
        if (!populated) return;
        const char* art[] = {"tile_grass_light", "tile_grass_dark", "star", "hazard", "character"};
        for (int i = 0; i < kSprites; ++i) {
            auto& o = e.CreateObject("Sprite");
            o.localPosition = {static_cast<float>(i % 15) * 0.5f - 3.5f,
                               static_cast<float>(i / 15) * 0.6f - 6.f, 0};
            if (i % 7 == 0) o.localEulerAngles = {0, 0, static_cast<float>(i % 90)};
            auto& v = o.AddComponent<render::SpriteView>(art[i % 5]);
            v.SetSize({0.8f, 0.8f});  // a dense field: about 60 pixels each
            v.sortingOrder = i % 5;
        }
        for (int i = 0; i < kLabels; ++i) {
            auto& o = e.CreateObject("Label");
            o.localPosition = {static_cast<float>(i % 3) * 2.f - 2.f,
                               static_cast<float>(i / 3) * 1.2f - 5.5f, 0};
            auto& l = o.AddComponent<render::LabelView>();
            l.text = "Score " + std::to_string(i * 7);
            l.fontSize = 0.4f;
            l.sortingOrder = 10;
            labels.push_back(&l);
        }
    }

    // A menu over the field: a title, and a clipped list of twelve buttons with captions.
    void AddInterface() {
        auto& canvas = e.CreateObject("canvas");
        canvas.AddComponent<uikit::Canvas>();
        auto element = [&](engine::SceneObject& parent, float x, float y, float w, float h) {
            auto& o = e.CreateObject("element", &parent);
            auto& rt = o.AddComponent<uikit::RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {x, y};
            rt.sizeDelta = {w, h};
            return std::ref(o);
        };
        element(canvas, 90, 1650, 900, 200).get().AddComponent<uikit::Label>("Leafhop").fontSize =
            120;
        engine::SceneObject& list = element(canvas, 90, 200, 900, 1300);
        list.GetComponent<uikit::RectTransform>()->clipChildren = true;
        list.AddComponent<uikit::Image>().color = engine::Color{0, 0, 0, 0.3f};
        for (int i = 0; i < 12; ++i) {
            engine::SceneObject& b =
                element(list, 50, 1200.f - static_cast<float>(i) * 130.f, 800, 110);
            b.AddComponent<uikit::Image>(i % 2 ? "star" : "").color = engine::Color::Hex(0xe07a2f);
            b.AddComponent<uikit::Button>();
            element(b, 0, 0, 800, 110)
                .get()
                .AddComponent<uikit::Label>("Level " + std::to_string(i + 1));
        }
    }

    void ChangeLabels(std::uint64_t frame) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->text = "Score " + std::to_string(frame * 31 + i);
        }
    }
};

double emptyFrameSeconds = 0;  // baseline of this run

// Times the loop itself so the ratio to the empty frame can be printed beside the figures.
enum class Role { Baseline, Compared, Alone };

template <class Body>
void Measure(benchmark::State& state, Body&& body, Role role) {
    body(0);  // warm the caches: sprites rasterized, labels rendered once
    body(1);
    const std::uint64_t allocBefore = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    for (auto _ : state) body(2 + frames++);
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames ? frames : 1);
    if (role == Role::Baseline) emptyFrameSeconds = perFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocBefore) /
                                         static_cast<double>(frames ? frames : 1);
    if (role != Role::Alone && emptyFrameSeconds > 0)
        state.counters["x_empty_frame"] = perFrame / emptyFrameSeconds;
}

#ifdef LEAFHOP_HAS_SDL
std::unique_ptr<platform::DesktopWindow> OpenWindow() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::WindowSettings s;
    s.softwareRenderer = true;
    s.vsync = false;
    std::string error;
    auto w = platform::DesktopWindow::Open(s, error);
    if (!w) std::fprintf(stderr, "no window: %s\n", error.c_str());
    return w;
}

struct Desktop {
    std::unique_ptr<platform::DesktopWindow> window = OpenWindow();
};
Desktop& Shared() {
    static Desktop d;
    return d;
}

void DesktopFrame(benchmark::State& state, bool populated, bool changing, bool baseline,
                  bool withInterface = false) {
    auto& window = Shared().window;
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    Scene scene(populated);
    if (withInterface) scene.AddInterface();
    render::SceneDrawer drawer(scene.e, window->Renderer());
    auto& cache = window->Text().Cache();
    Measure(
        state,
        [&](std::uint64_t frame) {
            if (changing) scene.ChangeLabels(frame);
            window->Step(scene.e);
        },
        baseline ? Role::Baseline : Role::Compared);
    state.counters["label_renders_per_frame"] = 0;
    cache.ResetCounters();
    for (int i = 0; i < 10; ++i) {
        if (changing) scene.ChangeLabels(1000 + static_cast<std::uint64_t>(i));
        window->Step(scene.e);
    }
    state.counters["label_renders_per_frame"] = static_cast<double>(cache.Misses()) / 10.0;
}

void BM_DesktopEmptyFrame(benchmark::State& state) {
    DesktopFrame(state, false, false, true);
}
void BM_Desktop300Sprites30Labels(benchmark::State& state) {
    DesktopFrame(state, true, false, false);
}
void BM_Desktop300Sprites30ChangingLabels(benchmark::State& state) {
    DesktopFrame(state, true, true, false);
}
void BM_Desktop300Sprites30LabelsAndMenu(benchmark::State& state) {
    DesktopFrame(state, true, false, false, true);
}
BENCHMARK(BM_DesktopEmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Desktop300Sprites30Labels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Desktop300Sprites30ChangingLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Desktop300Sprites30LabelsAndMenu)->Unit(benchmark::kMicrosecond);
#endif

// What the engine's draw step costs before any backend: walking the scene into the list.
void BM_HeadlessCollect300Sprites30Labels(benchmark::State& state) {
    Scene scene(true);
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer(scene.e, renderer);
    Measure(
        state, [&](std::uint64_t) { drawer.Draw(); }, Role::Alone);
}
BENCHMARK(BM_HeadlessCollect300Sprites30Labels)->Unit(benchmark::kMicrosecond);

// The same with the menu over it: the interface's items turned into screen items.
void BM_HeadlessCollect300Sprites30LabelsAndMenu(benchmark::State& state) {
    Scene scene(true);
    scene.AddInterface();
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer(scene.e, renderer);
    Measure(
        state, [&](std::uint64_t) { drawer.Draw(); }, Role::Alone);
    state.counters["interface_items"] = static_cast<double>(drawer.InterfaceList().Size());
}
BENCHMARK(BM_HeadlessCollect300Sprites30LabelsAndMenu)->Unit(benchmark::kMicrosecond);

// Putting a frame's world items in drawing order: the scene collected into a list each frame,
// then sorted (layer, then height on the screen, then order) as a backend asks for it, against
// collecting alone, both timed in this run.
void BM_OrderWorldItems(benchmark::State& state) {
    Scene scene(true);
    render::FrameView view;
    render::SceneDrawer::ViewOf(scene.e, view);
    render::DrawList list;
    auto collect = [&] { render::SceneDrawer::Collect(scene.e, view, list); };
    auto collectAndOrder = [&] {
        collect();
        benchmark::DoNotOptimize(list.Ordered().data());
    };
    collectAndOrder();  // buffers at their working size
    constexpr int kRounds = 200;
    auto seconds = [&](auto&& body) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) body();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               kRounds;
    };
    double collectOnly = 0, ordered = 0;
    const std::uint64_t allocBefore = bench::Allocations();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        collectOnly += seconds(collect);
        ordered += seconds(collectAndOrder);
        frames += 2 * kRounds;
    }
    // Counted before the counters below, which allocate.
    const std::uint64_t made = bench::Allocations() - allocBefore;
    const double n = static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(list.Size());
    state.counters["collect_us"] = collectOnly / n * 1e6;
    state.counters["order_us"] = (ordered - collectOnly) / n * 1e6;
    state.counters["order_x_collect"] = collectOnly > 0 ? (ordered - collectOnly) / collectOnly : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(frames);
}
BENCHMARK(BM_OrderWorldItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

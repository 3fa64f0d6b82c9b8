// The CPU cost of the interface in one frame: a menu screen of 40 rows (image, label, button)
// in a stacked list, a HUD of 20 elements, a five-page scroll list, two animated panels, ten
// localized labels and an animated figure, with a finger held on a button; collected into draw
// items each frame. Beside it, an empty frame measured in the same run, and the heap
// allocations of a steady frame (expected: none).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "host/anim/Animator.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/UiDrawItem.h"

namespace {

// One step is a sixtieth of a second, so 60 calls of Screen::Frame make one simulated second.
constexpr double kFrame = 1.0 / 60.0;

// Both anchors and the pivot sit at {0, 0}, so callers give x and y from the same corner of the
// parent, whatever the box's size. The menu changes its pivot afterwards.
engine::SceneObject& Box(engine::Engine& e, engine::SceneObject& parent, float x, float y, float w,
                         float h) {
    engine::SceneObject& o = e.CreateObject("box", &parent);
    auto& rt = o.AddComponent<uikit::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.f, 0.f};
    rt.pivot = {0.f, 0.f};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
}

// The engine owns the objects; panels only points at their animators, so those panels must live as
// long as the screen does.
struct Screen {
    engine::Engine e;
    std::vector<anim::Animator*> panels;
    std::vector<uikit::UiDrawItem> items;

    // Unpopulated, the screen stops at the bare canvas: panels stays empty and no pointer is
    // pressed, yet Frame runs the same steps, which keeps the two measurements comparable.
    explicit Screen(bool populated) {
        e.SetScreenSize(540, 960);
        engine::SceneObject& root = e.CreateObject("canvas");
        root.AddComponent<uikit::Canvas>();
        if (!populated) return;
        e.CreateObject("texts").AddComponent<text::Localization>(LEAFHOP_CONTENT_DIR "/locales");

        // With the pivot moved to {0, 1}, y = 1800 is the list's top edge. Forty rows of 36 with
        // 39 gaps of 8 take 1440 + 312 = 1752 units.
        engine::SceneObject& menu = Box(e, root, 90, 1800, 900, 10);
        menu.GetComponent<uikit::RectTransform>()->pivot = {0.f, 1.f};
        auto& group = menu.AddComponent<uikit::LayoutGroup>();
        group.spacing = 8.f;
        group.fitContent = true;
        for (int i = 0; i < 40; ++i) {
            // Rows are all created at 0, 0; placing them is left to the group.
            engine::SceneObject& row = Box(e, menu, 0, 0, 880, 36);
            row.AddComponent<uikit::Image>("row");
            row.AddComponent<uikit::Button>();
            Box(e, row, 10, 0, 600, 36).AddComponent<uikit::Label>("Quest " + std::to_string(i));
        }
        for (int i = 0; i < 10; ++i) {
            // Ten icons and ten labels make the 20 elements. Steps of 100 with boxes 90 wide leave
            // gaps of 10, from x = 20 to 1010.
            engine::SceneObject& hud = Box(e, root, 20.f + 100.f * i, 20, 90, 60);
            hud.AddComponent<uikit::Image>("icon");
            auto& label = Box(e, root, 20.f + 100.f * i, 90, 90, 40).AddComponent<uikit::Label>();
            label.object().AddComponent<text::LocalizationBinding>().SetEntry(
                i % 2 ? "play" : "settings_title");
        }
        engine::SceneObject& list = Box(e, root, 90, 300, 900, 500);
        list.AddComponent<uikit::ScrollSnap>();
        engine::SceneObject& content = e.CreateObject("content", &list);
        content.AddComponent<uikit::RectTransform>();
        for (int i = 0; i < 5; ++i)
            Box(e, content, 0, 0, 10, 500).AddComponent<uikit::Image>("page");
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject& panel = Box(e, root, 140, 700, 800, 600);
            panel.AddComponent<uikit::Image>("panel");
            auto& a = panel.AddComponent<anim::Animator>(anim::PanelAnimation());
            a.unscaledTime = true;
            // Kept so that Frame can switch the panel without looking the component up.
            panels.push_back(&a);
        }
        // The figure has no parent, so it stands outside the canvas. Its six parts exist before
        // the skeleton is attached.
        engine::SceneObject& figure = e.CreateObject("figure");
        for (const char* part : {"body", "head", "armLeft", "armRight", "legLeft", "legRight"})
            e.CreateObject(part, &figure);
        auto& skeleton = figure.AddComponent<anim::Skeleton>(anim::StockFigure());
        skeleton.SetAnimation(0, "idle", true);
        // Nothing releases the pointer, so the press lasts through warm-up and measurement.
        e.input().PointerDown({270, 890});  // held on the first row
    }

    // Integer division makes the switch: for n = 0 to 59 panel 0 appears and panel 1 does not, and
    // at n = 60 they swap. The flags are set before the engine's frame so that it sees them, and
    // items are collected after it. Clearing the vector keeps its capacity, so a steady frame need
    // not grow it again.
    void Frame(uint64_t n) {
        // Panels come and go every second, so state changes are part of the cost.
        for (size_t i = 0; i < panels.size(); ++i)
            panels[i]->SetBool("appear", ((n / 60) + i) % 2 == 0);
        e.Frame(kFrame);
        items.clear();
        uikit::CollectDrawItems(e, items);
    }
};

// Carries the empty frame's time from one benchmark to the other. Zero means that it has not been
// measured, and the ratio is then left out.
double emptyFrameSeconds = 0;

void Run(benchmark::State& state, bool populated) {
    Screen screen(populated);
    for (uint64_t i = 0; i < 130; ++i) screen.Frame(i);  // every panel has come and gone
    // Read after the warm-up, so building the screen and the first growth of buffers are not
    // counted.
    const uint64_t allocBefore = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    // Numbering goes on from the 130 warm-up frames, so the panels keep their rhythm instead of
    // starting over.
    for (auto _ : state) screen.Frame(130 + frames++);
    // The divisor falls back to 1, so a loop without iterations cannot divide by zero.
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(frames ? frames : 1);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocBefore) /
                                         static_cast<double>(frames ? frames : 1);
    state.counters["draw_items"] = static_cast<double>(screen.items.size());
    if (!populated)
        emptyFrameSeconds = perFrame;
    else if (emptyFrameSeconds > 0)
        state.counters["x_empty_frame"] = perFrame / emptyFrameSeconds;
}

void BM_EmptyCanvasFrame(benchmark::State& state) {
    Run(state, false);
}
void BM_MenuScreenFrame(benchmark::State& state) {
    Run(state, true);
}
// Registered first because the populated run divides by the time this one leaves in
// emptyFrameSeconds.
BENCHMARK(BM_EmptyCanvasFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

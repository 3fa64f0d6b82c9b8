#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/RectTransform.h"

namespace uitest {

inline constexpr double kFrame = 1.0 / 60.0;

// An engine with a 1080 x 1920 screen (one pixel per canvas unit) and one canvas.
struct UiScene {
    engine::Engine e;
    engine::SceneObject& root;
    uikit::Canvas& canvas;

    UiScene() : root(MakeRoot(e)), canvas(root.AddComponent<uikit::Canvas>()) {}

    static engine::SceneObject& MakeRoot(engine::Engine& engine) {
        engine.SetScreenSize(1080, 1920);
        return engine.CreateObject("canvas");
    }

    // An element placed by its bottom-left corner in its parent, anchored at the parent's
    // bottom-left corner.
    engine::SceneObject& Box(const std::string& name, engine::SceneObject& parent, float x, float y,
                             float w, float h) {
        engine::SceneObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<uikit::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0.f, 0.f};
        rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    void Tap(engine::Vec2 p) {
        e.input().PointerDown(p);
        e.Frame(kFrame);
        e.input().PointerUp(p);
        e.Frame(kFrame);
    }
    // Down at `from`, `steps` frames of even moves to `to`, up there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        e.input().PointerDown(from);
        e.Frame(kFrame);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            e.input().PointerMove(from + (to - from) * t);
            e.Frame(kFrame);
        }
        e.input().PointerUp(to);
        e.Frame(kFrame);
    }
};

}  // namespace uitest

#include "host/render/SceneDrawer.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/DepthGroup.h"
#include "host/render/Drawable.h"

namespace render {
namespace {

// Everything under the outermost depth group above `o` stands at that group's depth.
struct DepthOfGroup {
    bool inGroup = false;
    float depth = 0;
};

void Walk(const engine::SceneObject& o, const DrawContext& context, DrawList& list,
          DepthOfGroup group) {
    if (!o.activeInHierarchy()) return;
    const std::size_t mark = list.Size();
    bool startsGroup = false;
    for (const auto& c : o.components()) {
        if (const auto* d = dynamic_cast<const Drawable*>(c.get())) {
            if (d->isActiveAndEnabled()) d->AppendTo(list, context);
        } else if (!group.inGroup && !startsGroup) {
            const auto* g = dynamic_cast<const DepthGroup*>(c.get());
            startsGroup = g != nullptr && g->enabled();
        }
    }
    if (startsGroup) group = {true, o.position().y};
    if (list.Size() > mark) list.StampDepth(mark, group.inGroup ? group.depth : o.position().y);
    for (std::size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), context, list, group);
}

}  // namespace

SceneDrawer::SceneDrawer(engine::Engine& e, Renderer& r) : engine(e), renderer(r), interface(e) {
    engine.SetDrawHook([this] { Draw(); });
}

SceneDrawer::~SceneDrawer() {
    engine.SetDrawHook({});
}

void SceneDrawer::AddOverlay(Overlay overlay) {
    overlays.push_back(std::move(overlay));
    overlayLists.emplace_back();
}

bool SceneDrawer::ViewOf(const engine::Engine& e, FrameView& view) {
    const engine::Camera* camera = e.mainCamera();
    if (!camera) return false;
    view.camera.position = camera->object().position().xy();
    view.camera.orthographicSize = camera->size;
    return true;
}

DrawContext SceneDrawer::ContextOf(const engine::Engine& e, const FrameView& view) {
    const float halfH = view.camera.orthographicSize;
    const float aspect = e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) /
                                                    static_cast<float>(e.screenHeight())
                                              : kPlayAspect;
    const float halfW = halfH * aspect;
    const Vec2 c = view.camera.position;
    return {{c.x - halfW, c.y - halfH}, {c.x + halfW, c.y + halfH}};
}

void SceneDrawer::Collect(const engine::Engine& e, const FrameView& view, DrawList& list) {
    list.Clear();
    const DrawContext context = ContextOf(e, view);
    for (std::size_t i = 0; i < e.rootCount(); ++i) Walk(e.root(i), context, list, {});
}

void SceneDrawer::Draw() {
    FrameView view;
    view.clearColor = clearColor;
    if (ViewOf(engine, view)) {
        Collect(engine, view, scene);
    } else {
        scene.Clear();
        if (!toldNoCamera) engine::LogWarning("No active camera: the scene is not drawn");
        toldNoCamera = true;
    }
    renderer.BeginFrame(view);
    renderer.Submit(scene);
    interfaceList.Clear();
    if (drawInterface) interface.AppendTo(interfaceList);
    renderer.Submit(interfaceList);
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        overlayLists[i].Clear();
        overlays[i](overlayLists[i], view);
        renderer.Submit(overlayLists[i]);
    }
    renderer.EndFrame();
}

}  // namespace render

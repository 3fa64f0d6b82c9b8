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

// `parentWorld` is the parent's world matrix (null for a root): each object's own is made from
// it, the product worldMatrix() works out, without going back up the tree for every object.
void Walk(const engine::SceneObject& o, const DrawContext& context, DrawList& list,
          DepthOfGroup group, const engine::Affine* parentWorld) {
    if (!o.activeInHierarchy()) return;
    // A canvas's subtree is the interface, which draws itself (UiOverlay) and holds no world
    // drawables: the walk does not go down the hundreds of objects of a menu.
    for (const auto& c : o.components())
        if (c->kind() == engine::Component::Kind::Canvas) return;
    const std::size_t mark = list.Size();
    bool startsGroup = false;
    for (const auto& c : o.components()) {
        if (c->kind() == engine::Component::Kind::Drawable) {
            const auto& d = static_cast<const Drawable&>(*c);
            if (d.isActiveAndEnabled()) d.AppendTo(list, context);
        } else if (c->kind() == engine::Component::Kind::DepthGroup && !group.inGroup) {
            startsGroup = startsGroup || c->enabled();
        }
    }
    // position() of a child is its parent's world matrix applied to its local position.
    const float y = parentWorld ? parentWorld->Apply(o.localPosition.xy()).y : o.localPosition.y;
    if (startsGroup) group = {true, y};
    if (list.Size() > mark) list.StampDepth(mark, group.inGroup ? group.depth : y);
    if (o.childCount() == 0) return;
    const engine::Affine world = parentWorld ? *parentWorld * o.localMatrix() : o.localMatrix();
    for (std::size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), context, list, group, &world);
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
    for (std::size_t i = 0; i < e.rootCount(); ++i) Walk(e.root(i), context, list, {}, nullptr);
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
    interfaceList.Clear();
    if (drawInterface) interface.AppendTo(interfaceList);
    // Under a full-screen backdrop of the interface nothing of the scene is seen.
    if (!drawInterface || !interface.CoversScreen()) renderer.Submit(scene);
    renderer.Submit(interfaceList);
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        overlayLists[i].Clear();
        overlays[i](overlayLists[i], view);
        renderer.Submit(overlayLists[i]);
    }
    renderer.EndFrame();
}

}  // namespace render

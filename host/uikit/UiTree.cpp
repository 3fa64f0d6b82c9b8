/*
 * Works out where each interface element lands on screen. A Frame pairs a layout rectangle, kept
 * free of the element's own scale and rotation, with an affine to the screen, an accumulated alpha
 * and a clip box in screen space. CanvasFrame gives the first one and ChildFrame derives each
 * child's from its parent's; the parent's frame must pass through ChildClip first, since
 * ChildFrame merely copies the clip it is handed. Resolve runs this chain for a single object.
 */
#include "host/uikit/UiTree.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Appearance.h"
#include "host/uikit/Control.h"
#include "host/uikit/RectTransform.h"

namespace uikit::tree {
namespace {

// The first pair of numbers is where the x axis goes, the second where the y axis goes. At 90
// degrees with scale (2, 1) the result is about {0, 2, -1, 0}, so the point (1, 0) lands on (0,
// 2).
engine::Affine RotateScale(float degrees, engine::Vec2 s) {
    // Most elements stand upright: no sine and cosine for them.
    if (degrees == 0.f) return {s.x, 0.f, 0.f, s.y, 0.f, 0.f};
    float r = degrees * engine::kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0.f, 0.f};
}

}  // namespace

Frame CanvasFrame(const Canvas& canvas) {
    Frame f;
    f.rect = {{0.f, 0.f}, canvas.size()};
    const float s = canvas.scaleFactor();
    f.toScreen = {s, 0.f, 0.f, s, 0.f, 0.f};
    if (const auto* a = canvas.object().GetComponent<anim::Appearance>()) f.alpha = a->alpha;
    return f;
}

// Anchors are fractions of the parent and sizeDelta is added to the span between them; equal
// anchors give no span, so sizeDelta is then the whole size. For a parent 100 wide, anchors 0 and
// 1, sizeDelta -20, pivot 0.5 and no anchored offset, the size is 80, the pivot sits at 50 and the
// left edge at 10.
Rect ChildRect(const RectTransform* rt, const Rect& p, engine::Vec2* pivotOut) {
    if (!rt) {
        if (pivotOut) *pivotOut = p.centre();
        return p;
    }
    engine::Vec2 aMin{p.min.x + rt->anchorMin.x * p.size.x, p.min.y + rt->anchorMin.y * p.size.y};
    engine::Vec2 aMax{p.min.x + rt->anchorMax.x * p.size.x, p.min.y + rt->anchorMax.y * p.size.y};
    engine::Vec2 span = aMax - aMin;
    engine::Vec2 size = span + rt->sizeDelta;
    // The pivot's fraction is taken of the anchor span here and of the element's own size below.
    engine::Vec2 pivotPos{aMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                          aMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
    if (pivotOut) *pivotOut = pivotPos;
    return {{pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y}, size};
}

// Scale and rotation go into toScreen and never into rect, so descendants are laid out in unscaled
// units and pick up the transform through the matrix.
Frame ChildFrame(const engine::SceneObject& o, const Frame& parent) {
    ElementParts scratch;
    const ElementParts& parts = PartsOf(o, scratch);
    Frame f;
    f.clipped = parent.clipped;
    f.clip = parent.clip;
    engine::Vec2 pivotPos;
    f.rect = ChildRect(parts.rect, parent.rect, &pivotPos);

    engine::Vec2 scale{o.localScale.x, o.localScale.y};
    float rotation = o.localEulerAngles.z;
    engine::Vec2 offset;
    float alpha = 1.f;
    if (const anim::Appearance* a = parts.appearance) {
        scale = {scale.x * a->scale.x, scale.y * a->scale.y};
        rotation += a->rotation;
        offset = a->offset;
        alpha = a->alpha;
    }
    if (parts.control) scale = scale * parts.control->visualScale();
    f.alpha = parent.alpha * alpha;
    // Translate(pivot + offset) * RotateScale * Translate(-pivot), written out: the same sums
    // without two of the three products.
    engine::Affine local = RotateScale(rotation, scale);
    const engine::Vec2 to = pivotPos + offset;
    // Keeps the pivot fixed under scale and rotation. With the pivot at x = 10, scale 2 and no
    // offset, tx is -20 + 10 = -10, and 10 maps back to 10.
    local.tx = local.a * -pivotPos.x + local.c * -pivotPos.y + to.x;
    local.ty = local.b * -pivotPos.x + local.d * -pivotPos.y + to.y;
    // The local transform is applied first, then the parent's; swapping the factors would turn the
    // element about the wrong point.
    f.toScreen = parent.toScreen * local;
    return f;
}

// The clip is an upright screen box, so a rotated element clips its children to its bounding box
// rather than to its slanted edges.
Frame ChildClip(const engine::SceneObject& o, const Frame& own) {
    Frame f = own;
    ElementParts scratch;
    const RectTransform* rt = PartsOf(o, scratch).rect;
    if (rt && rt->clipChildren) {
        Rect box = ScreenBox(own);
        // Nested clips intersect, so an inner element cannot widen what an outer one cut off.
        f.clip = own.clipped ? own.clip.Intersect(box) : box;
        f.clipped = true;
    }
    return f;
}

// The walk goes on to the top instead of stopping at the first canvas, so with nested canvases the
// outermost wins. The object itself counts too.
const Canvas* RootCanvasOf(const engine::SceneObject& object) {
    const Canvas* found = nullptr;
    ElementParts scratch;
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = PartsOf(*o, scratch).canvas) found = c;
    return found;
}

// `out` is written only on success, while `canvasOut` is set even when the result is false. For
// the canvas's own object the chain is empty and the answer is the canvas frame.
bool Resolve(const engine::SceneObject& object, Frame& out, const Canvas** canvasOut) {
    const Canvas* canvas = RootCanvasOf(object);
    if (canvasOut) *canvasOut = canvas;
    if (!canvas) return false;
    // The chain from the canvas down, without the canvas itself.
    const engine::SceneObject* chain[64];
    size_t n = 0;
    for (const engine::SceneObject* o = &object; o && o != &canvas->object(); o = o->parent()) {
        if (n == 64) return false;  // deeper than any interface we build
        chain[n++] = o;
    }
    Frame f = CanvasFrame(*canvas);
    // The chain was gathered from the object upwards, so it is read backwards to have each
    // parent's frame ready before its child's.
    for (size_t i = n; i-- > 0;) {
        const engine::SceneObject* parent = chain[i]->parent();
        f = ChildFrame(*chain[i], ChildClip(*parent, f));
    }
    out = f;
    return true;
}

// Inactive and nested canvases are dropped before sorting. Sort orders 2, 0, 1 become 0, 2, 1 and
// then 0, 1, 2.
void RootCanvases(const engine::Engine& engine, std::vector<Canvas*>& out) {
    engine.FindAll(out);
    out.erase(
        std::remove_if(out.begin(), out.end(),
                       [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); }),
        out.end());
    // A handful of canvases: an insertion sort keeps ties in order without the temporary
    // buffer a stable sort would allocate every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortOrder > out[j]->sortOrder; --j)
            std::swap(out[j - 1], out[j]);
}

// All four corners are needed because rotation can make any of them the extreme. A 2 by 2 square
// turned by 45 degrees has two opposite corners on one vertical line, and those two alone would
// give a box of no width.
Rect ScreenBox(const Frame& f) {
    const Rect& r = f.rect;
    engine::Vec2 c0 = f.toScreen.Apply(r.min);
    engine::Vec2 c1 = f.toScreen.Apply({r.max().x, r.min.y});
    engine::Vec2 c2 = f.toScreen.Apply(r.max());
    engine::Vec2 c3 = f.toScreen.Apply({r.min.x, r.max().y});
    engine::Vec2 lo{std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y})};
    engine::Vec2 hi{std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})};
    return {lo, hi - lo};
}

}  // namespace uikit::tree

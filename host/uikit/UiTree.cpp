#include "host/uikit/UiTree.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "host/anim/Appearance.h"
#include "host/uikit/Control.h"
#include "host/uikit/RectTransform.h"

namespace uikit::tree {
namespace {

engine::Affine RotateScale(float degrees, engine::Vec2 s) {
    // Most elements stand upright: no sine and cosine for them.
    if (degrees == 0.f) return {s.x, 0.f, 0.f, s.y, 0.f, 0.f};
    float r = degrees * engine::kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0.f, 0.f};
}

// Bit for bit, in words the compiler keeps inline (a memcmp call would cost more than the
// comparison). Only for types of 4-byte fields without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(uint32_t) == 0);
    constexpr size_t n = sizeof(T) / sizeof(uint32_t);
    uint32_t x[n], y[n];
    std::memcpy(x, &a, sizeof(T));
    std::memcpy(y, &b, sizeof(T));
    uint32_t differ = 0;
    for (size_t i = 0; i < n; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

// Field by field: the flag's padding holds no value.
bool Same(const Frame& a, const Frame& b) {
    return SameBits(a.rect, b.rect) && SameBits(a.toScreen, b.toScreen) &&
           SameBits(a.alpha, b.alpha) && a.clipped == b.clipped && SameBits(a.clip, b.clip);
}

bool Same(const Frames& a, const Frames& b) {
    return Same(a.own, b.own) && Same(a.forChildren, b.forChildren);
}

uint64_t NextStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

FrameInputs InputsOf(const engine::SceneObject& o, const ElementParts& parts) {
    FrameInputs in;
    if (const RectTransform* rt = parts.rect) {
        in.anchorMin = rt->anchorMin;
        in.anchorMax = rt->anchorMax;
        in.pivot = rt->pivot;
        in.anchoredPosition = rt->anchoredPosition;
        in.sizeDelta = rt->sizeDelta;
        in.flags = 1u | (rt->clipChildren ? 2u : 0u);
    }
    in.scale = {o.localScale.x, o.localScale.y};
    in.rotation = o.localEulerAngles.z;
    if (const anim::Appearance* a = parts.appearance) {
        in.lookOffset = a->offset;
        in.lookScale = a->scale;
        in.lookRotation = a->rotation;
        in.lookAlpha = a->alpha;
    }
    if (parts.control) in.pressScale = parts.control->visualScale();
    return in;
}

// A fresh pair keeps the old stamp when it came out the same, so the children stay as they are.
const Frames& Remember(FrameMemo& memo, const Frames& fresh, uint64_t parentStamp) {
    const uint64_t stamp =
        memo.frames.stamp != 0 && Same(memo.frames, fresh) ? memo.frames.stamp : NextStamp();
    memo.frames = fresh;
    memo.frames.stamp = stamp;
    memo.parentStamp = parentStamp;
    return memo.frames;
}

}  // namespace

Frame CanvasFrame(const Canvas& canvas) {
    Frame f;
    f.rect = {{0.f, 0.f}, canvas.size()};
    const float s = canvas.scaleFactor();
    f.toScreen = {s, 0.f, 0.f, s, 0.f, 0.f};
    if (const auto* a = anim::Appearance::Of(canvas.object())) f.alpha = a->alpha;
    return f;
}

Rect ChildRect(const RectTransform* rt, const Rect& p, engine::Vec2* pivotOut) {
    if (!rt) {
        if (pivotOut) *pivotOut = p.centre();
        return p;
    }
    engine::Vec2 aMin{p.min.x + rt->anchorMin.x * p.size.x, p.min.y + rt->anchorMin.y * p.size.y};
    engine::Vec2 aMax{p.min.x + rt->anchorMax.x * p.size.x, p.min.y + rt->anchorMax.y * p.size.y};
    engine::Vec2 span = aMax - aMin;
    engine::Vec2 size = span + rt->sizeDelta;
    engine::Vec2 pivotPos{aMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                          aMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
    if (pivotOut) *pivotOut = pivotPos;
    return {{pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y}, size};
}

namespace {

Frame FrameIn(const engine::SceneObject& o, const ElementParts& parts, const Frame& parent) {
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
    local.tx = local.a * -pivotPos.x + local.c * -pivotPos.y + to.x;
    local.ty = local.b * -pivotPos.x + local.d * -pivotPos.y + to.y;
    f.toScreen = parent.toScreen * local;
    return f;
}

Frame ClipIn(const ElementParts& parts, const Frame& own) {
    Frame f = own;
    if (parts.rect && parts.rect->clipChildren) {
        Rect box = ScreenBox(own);
        f.clip = own.clipped ? own.clip.Intersect(box) : box;
        f.clipped = true;
    }
    return f;
}

}  // namespace

Frame ChildFrame(const engine::SceneObject& o, const Frame& parent) {
    ElementParts scratch;
    return FrameIn(o, PartsOf(o, scratch), parent);
}

Frame ChildClip(const engine::SceneObject& o, const Frame& own) {
    ElementParts scratch;
    return ClipIn(PartsOf(o, scratch), own);
}

const Frames& CanvasFrames(const Canvas& canvas) {
    ElementParts scratch;
    FrameMemo& memo = PartsOf(canvas.object(), scratch).frame;
    Frames fresh;
    fresh.own = CanvasFrame(canvas);
    fresh.forChildren = ChildClip(canvas.object(), fresh.own);
    // A root canvas has no parent: 0 keeps its memo apart from an element's.
    return Remember(memo, fresh, 0);
}

const Frames& FramesOf(const engine::SceneObject& o, const Frames& parent) {
    ElementParts scratch;
    const ElementParts& parts = PartsOf(o, scratch);
    FrameMemo& memo = parts.frame;
    const FrameInputs inputs = InputsOf(o, parts);
    if (parent.stamp != 0 && memo.frames.stamp != 0 && memo.parentStamp == parent.stamp &&
        SameBits(memo.inputs, inputs))
        return memo.frames;
    Frames fresh;
    fresh.own = FrameIn(o, parts, parent.forChildren);
    fresh.forChildren = ClipIn(parts, fresh.own);
    memo.inputs = inputs;
    return Remember(memo, fresh, parent.stamp);
}

const Canvas* RootCanvasOf(const engine::SceneObject& object) {
    const Canvas* found = nullptr;
    ElementParts scratch;
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = PartsOf(*o, scratch).canvas) found = c;
    return found;
}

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
    const Frames* f = &CanvasFrames(*canvas);
    for (size_t i = n; i-- > 0;) f = &FramesOf(*chain[i], *f);
    out = f->own;
    return true;
}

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

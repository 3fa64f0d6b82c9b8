/*
 * Works out how an object looks once its transform and the Appearance on it and on its ancestors
 * are combined. Each level becomes one local matrix, and VisualOf walks from the object up to the
 * root, folding in each parent. Nothing is cached, so a result reflects the moment of the call.
 */
#include "host/anim/Appearance.h"

#include <cmath>

namespace anim {
namespace {

// Scales first, then rotates, then translates. With scale (2, 1) and 90 degrees the x axis becomes
// about (0, 2). A rotation of exactly zero skips the sine and cosine.
engine::Affine Trs(engine::Vec2 t, float degrees, engine::Vec2 s) {
    if (degrees == 0.f) return {s.x, 0.f, 0.f, s.y, t.x, t.y};
    float r = degrees * engine::kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

engine::Affine LocalVisual(const engine::SceneObject& o, const Appearance* a) {
    engine::Vec2 pos = o.localPosition.xy();
    float rot = o.localEulerAngles.z;
    engine::Vec2 scl{o.localScale.x, o.localScale.y};
    if (a) {
        pos += a->offset;
        rot += a->rotation;
        scl = {scl.x * a->scale.x, scl.y * a->scale.y};
    }
    return Trs(pos, rot, scl);
}

}  // namespace

const Appearance* Appearance::Of(const engine::SceneObject& object) {
    for (const auto& c : object.components())
        if (c->kind() == Kind::Appearance) return static_cast<const Appearance*>(c.get());
    return nullptr;
}

Appearance& Appearance::Ensure(engine::SceneObject& object) {
    if (auto* a = object.GetComponent<Appearance>()) return *a;
    return object.AddComponent<Appearance>();
}

engine::Affine AppearanceMatrix(const Appearance& a) {
    return Trs(a.offset, a.rotation, a.scale);
}

float InheritedAlpha(const engine::SceneObject& object) {
    float alpha = 1.f;
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (const auto* a = Appearance::Of(*o)) alpha *= a->alpha;
    return alpha;
}

Visual VisualOf(const engine::SceneObject& object) {
    Visual v;
    const Appearance* own = Appearance::Of(object);
    engine::Affine m = LocalVisual(object, own);
    float rot = object.localEulerAngles.z;
    engine::Vec2 scl{object.localScale.x, object.localScale.y};
    if (const auto* a = own) {
        rot += a->rotation;
        scl = {scl.x * a->scale.x, scl.y * a->scale.y};
        v.alpha = a->alpha;
        v.tint = a->tint;
        // Points into the Appearance's own string rather than copying it, so the Visual must not
        // outlive that component.
        if (!a->sprite.empty()) v.sprite = &a->sprite;
    }
    for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) {
        const Appearance* a = Appearance::Of(*p);
        // The parent goes on the left, so a point passes through the child's matrix first.
        m = LocalVisual(*p, a) * m;
        rot += p->localEulerAngles.z;
        // Angles add and scales multiply, level by level. Uneven scale over a rotated child gives
        // shear, which only the matrix can hold.
        scl = {scl.x * p->localScale.x, scl.y * p->localScale.y};
        if (a) {
            rot += a->rotation;
            scl = {scl.x * a->scale.x, scl.y * a->scale.y};
            v.alpha *= a->alpha;
        }
    }
    v.matrix = m;
    v.position = {m.tx, m.ty};
    v.rotation = rot;
    v.scale = scl;
    return v;
}

}  // namespace anim

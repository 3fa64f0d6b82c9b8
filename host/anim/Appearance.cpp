#include "host/anim/Appearance.h"

#include <cmath>

namespace anim {
namespace {

engine::Affine Trs(engine::Vec2 t, float degrees, engine::Vec2 s) {
    float r = degrees * engine::kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

engine::Affine LocalVisual(const engine::SceneObject& o) {
    engine::Vec2 pos = o.localPosition.xy();
    float rot = o.localEulerAngles.z;
    engine::Vec2 scl{o.localScale.x, o.localScale.y};
    if (const auto* a = o.GetComponent<Appearance>()) {
        pos += a->offset;
        rot += a->rotation;
        scl = {scl.x * a->scale.x, scl.y * a->scale.y};
    }
    return Trs(pos, rot, scl);
}

}  // namespace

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
        if (const auto* a = o->GetComponent<Appearance>()) alpha *= a->alpha;
    return alpha;
}

Visual VisualOf(const engine::SceneObject& object) {
    Visual v;
    engine::Affine m = LocalVisual(object);
    float rot = object.localEulerAngles.z;
    engine::Vec2 scl{object.localScale.x, object.localScale.y};
    if (const auto* a = object.GetComponent<Appearance>()) {
        rot += a->rotation;
        scl = {scl.x * a->scale.x, scl.y * a->scale.y};
        v.alpha = a->alpha;
        v.tint = a->tint;
        if (!a->sprite.empty()) v.sprite = &a->sprite;
    }
    for (const engine::SceneObject* p = object.parent(); p; p = p->parent()) {
        m = LocalVisual(*p) * m;
        rot += p->localEulerAngles.z;
        scl = {scl.x * p->localScale.x, scl.y * p->localScale.y};
        if (const auto* a = p->GetComponent<Appearance>()) {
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

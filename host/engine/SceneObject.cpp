/*
 * Derives an object's world transform and passes its state changes on to the engine. Position,
 * rotation and scale are stored relative to the parent, and world values are worked out on each
 * call by walking up the parents, so moving a parent moves its subtree with no update step. The
 * world setters undo the parent's share before storing. Activation, reparenting and attaching
 * check the object's own state first, then call Engine.
 */
#include "host/engine/SceneObject.h"

#include <cmath>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace engine {

// The product applies o first and this map second, which is why worldMatrix puts the parent on the
// left.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis can't be undone, so the result is the identity and points pass
    // through unchanged.
    if (det == 0.f) return {};
    float id = 1.f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0.f, 0.f};
    // Sends the old translation back to the origin: with scale 2 and tx 6, r.a is 0.5 and r.tx is
    // -3, so 6 maps to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

SceneObject::SceneObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(&engine) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    ++engine_->hierarchyRevision_;  // a walk that reads the own flag sees it at once
    // A template records just the flag, and an object about to be destroyed can still be switched
    // off but not on again.
    if (template_ || (destroyPending_ && active)) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (active && parentActive && !activeInHierarchy_)
        engine_->Activate(*this);
    else if (!active && activeInHierarchy_)
        engine_->Deactivate(*this);
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& ch : children_)
        if (ch->name == childName) return ch.get();
    return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    if (template_ || (newParent && newParent->template_)) {
        LogError("a template cannot change parents: \"" + name + "\"");
        return;
    }
    // A cycle would leave every walk up the parents without an end.
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            LogError("\"" + name + "\" cannot become a child of its own subtree");
            return;
        }
    }
    // Read before the move, since both values depend on the old parent. Scale is not carried over,
    // so the world size may change.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    engine_->SetParentOf(*this, newParent);
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
    }
    engine_->RefreshHierarchy(*this);
}

void SceneObject::BringToFront() {
    engine_->BringToFront(*this);
}

void SceneObject::KeepAcrossScenes() {
    if (parent_) {
        LogError("only a root object can be kept across scenes: \"" + name + "\"");
        return;
    }
    persistent_ = true;
}

// Scales, then rotates, then translates: with x scale 2 and a 90 degree turn, (1, 0) lands at (0,
// 2) from localPosition.
Affine SceneObject::LocalMatrix() const {
    float r = localEulerAngles.z * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
            cs * localScale.y, localPosition.x,   localPosition.y};
}

Affine SceneObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition;
    Vec2 p = parent_->worldMatrix().Apply(localPosition.xy());
    // z simply adds up along the parents, untouched by their scale or rotation.
    return {p.x, p.y, parent_->position().z + localPosition.z};
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec2 l = parent_->worldMatrix().Inverse().Apply(world.xy());
    localPosition = {l.x, l.y, world.z - parent_->position().z};
}

Vec3 SceneObject::eulerAngles() const {
    float z = localEulerAngles.z;
    // The sum is not wrapped: 300 under a parent at 100 gives 400.
    for (SceneObject* p = parent_; p; p = p->parent_) z += p->localEulerAngles.z;
    return {localEulerAngles.x, localEulerAngles.y, z};
}

void SceneObject::SetEulerAngles(Vec3 world) {
    float parentZ = parent_ ? parent_->eulerAngles().z : 0.f;
    localEulerAngles = {world.x, world.y, world.z - parentZ};
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale;
    for (SceneObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

void SceneObject::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    if (axis.z == 0.f) return;
    float a = axis.z > 0.f ? degrees : -degrees;
    Vec3 pos = position();
    Vec2 rel = Rotate(pos.xy() - point.xy(), a);
    SetPosition({point.x + rel.x, point.y + rel.y, pos.z});
    // Adding to the local angle is enough, because the world angle is the sum of the local ones.
    localEulerAngles.z += a;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before the engine sees the component, so it already knows its owner when registered and
    // activated.
    c.object_ = this;
    components_.push_back(std::move(component));
    if (template_) return;
    engine_->Register(c);
    if (activeInHierarchy_) engine_->ActivateComponent(c);
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace engine {

class Engine;

// A 2D affine map: world = M * local.
struct Affine {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

// An object of a scene: name, tag, active flags, a place in a hierarchy, a transform and an
// ordered list of components. Rotation composes about z only (the game is flat); the x and y
// Euler angles are kept as set.
class SceneObject : public Tracked {
  public:
    std::string name;
    std::string tag;

    // Local transform, relative to the parent.
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale{1.f, 1.f, 1.f};

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    Handle<SceneObject> handle() const { return Handle<SceneObject>(this); }

    // Active flags.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t i) const { return *children_[i]; }
    SceneObject* FindChild(std::string_view childName) const;
    // Moves this object under `newParent` (nullptr: a root of the current scene).
    void SetParent(SceneObject* newParent, bool keepWorldPosition = true);
    // Moves this object after its siblings: drawn over them, and met first by searches that
    // look from the top down.
    void BringToFront();
    bool IsTemplate() const { return template_; }
    // Roots only: survives scene loads.
    void KeepAcrossScenes();
    bool keptAcrossScenes() const { return persistent_; }

    // World transform.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    Affine worldMatrix() const;
    // The transform relative to the parent: worldMatrix() is the parent's times this.
    Affine localMatrix() const { return LocalMatrix(); }
    Vec2 TransformPoint(Vec2 local) const { return worldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldMatrix().Inverse().Apply(world); }
    // Turns the object about `point` by `degrees` around `axis` (only ±z has an effect).
    void RotateAround(Vec3 point, Vec3 axis, float degrees);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    // Every component of this object (not its children) that is a T, in attach order.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_ || template_)
            if (auto* p = GetComponent<T>()) return p;
        for (const auto& ch : children_)
            if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // What a per-frame walk of the host found on this object, kept for the next frame (the
    // interface kit, its one user, keeps there the parts of an element that has no
    // RectTransform to hold them). Made the first time it is needed, gone with the object; a
    // copy starts without one.
    struct Memo {
        virtual ~Memo() = default;
    };
    Memo* memo() const { return memo_.get(); }
    void SetMemo(std::unique_ptr<Memo> memo) const { memo_ = std::move(memo); }

  private:
    friend class Engine;

    SceneObject(Engine& engine, std::string objectName);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_ || template_)
            for (const auto& c : components_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    Affine LocalMatrix() const;

    Engine* engine_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::unique_ptr<Memo> memo_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool persistent_ = false;
    bool destroyPending_ = false;
};

// Maps what a copied subtree pointed at to the copies: the copy's handle fields, as each
// component declares them in Handles, are pointed at the copies of their targets.
class Remapper final : public HandleVisitor {
  public:
    void Add(const Tracked* from, Tracked* to) { pairs_.emplace_back(from, to); }
    // Emptied for the next copy, keeping its room.
    void Clear() { pairs_.clear(); }
    Tracked* Lookup(const Tracked* from) const {
        for (const auto& [f, t] : pairs_)
            if (f == from) return t;
        return nullptr;
    }

  protected:
    Tracked* Visit(const void* /*field*/, Tracked* target) override {
        Tracked* to = Lookup(target);
        return to ? to : target;
    }

  private:
    std::vector<std::pair<const Tracked*, Tracked*>> pairs_;
};

}  // namespace engine

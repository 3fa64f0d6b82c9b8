#pragma once

#include <memory>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace engine {

class SceneObject;

// A trigger shape. Shapes never push each other; they only report when they start and stop
// overlapping, to the components of both objects.
class Shape : public Component {
  public:
    Vec2 offset;
    virtual bool Overlaps(const Shape& other) const = 0;
    virtual bool Contains(Vec2 worldPoint) const = 0;
    // World-space bounds, for the broad phase.
    virtual void Bounds(Vec2& min, Vec2& max) const = 0;
    Vec2 worldCenter() const;

  protected:
    void Enabled() override;
    void Disabled() override;
};

class CircleShape : public ComponentOf<CircleShape, Shape> {
  public:
    float radius = 0.5f;
    CircleShape() = default;
    explicit CircleShape(float r, Vec2 off = {}) : radius(r) { offset = off; }
    float worldRadius() const;
    bool Overlaps(const Shape& other) const override;
    bool Contains(Vec2 p) const override;
    void Bounds(Vec2& min, Vec2& max) const override;
};

// An axis-aligned box in the object's frame; a quarter turn swaps its extents.
class BoxShape : public ComponentOf<BoxShape, Shape> {
  public:
    Vec2 size{1.f, 1.f};
    BoxShape() = default;
    explicit BoxShape(Vec2 s, Vec2 off = {}) : size(s) { offset = off; }
    Vec2 worldHalfExtents() const;
    bool Overlaps(const Shape& other) const override;
    bool Contains(Vec2 p) const override;
    void Bounds(Vec2& min, Vec2& max) const override;
};

// Finds which objects' shapes overlap, once per physics step after the movers ran, and tells
// both sides when a contact begins or ends. A contact is between two objects: several shapes
// touching count once.
class Contacts {
  public:
    explicit Contacts(Engine& engine) : engine_(engine) {}
    void Step();
    // Ends every contact of `object` at once (it was deactivated or is going away).
    void EndContactsOf(SceneObject& object);
    // Shapes under a world point, active ones only.
    void ShapesAt(Vec2 worldPoint, std::vector<Shape*>& out) const;
    bool Touching(const SceneObject& a, const SceneObject& b) const;
    size_t contactCount() const { return current_.size(); }

  private:
    friend class Shape;
    struct Pair {
        Handle<SceneObject> a, b;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    void Deliver(SceneObject& to, SceneObject& other, bool begins);

    Engine& engine_;
    std::vector<Shape*> shapes_;
    std::vector<Pair> current_;
    std::vector<Pair> found_;
    std::vector<Pair> began_;
    std::vector<Pair> ended_;
    std::vector<Component*> scratch_;
    std::vector<std::unique_ptr<std::vector<Component*>>> deliverScratch_;
    size_t deliverDepth_ = 0;
};

}  // namespace engine

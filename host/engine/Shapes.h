#pragma once

#include <cstdint>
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
    // The engine's own forms, which the contact step tests from what it measured once a step
    // rather than through Overlaps on every candidate pair.
    enum class Form : uint8_t { Other, Circle, Box };
    Shape() = default;
    explicit Shape(Form form) : form_(form) {}
    Shape(const Shape&) = default;

    void Enabled() override;
    void Disabled() override;

  private:
    friend class Contacts;
    Form form_ = Form::Other;
    uint32_t contactSlot_ = 0;  // where it stands in the contacts' list while enabled
};

class CircleShape : public ComponentOf<CircleShape, Shape> {
  public:
    float radius = 0.5f;
    CircleShape() : ComponentOf<CircleShape, Shape>(Form::Circle) {}
    explicit CircleShape(float r, Vec2 off = {}) : CircleShape() {
        radius = r;
        offset = off;
    }
    float worldRadius() const;
    bool Overlaps(const Shape& other) const override;
    bool Contains(Vec2 p) const override;
    void Bounds(Vec2& min, Vec2& max) const override;
};

// An axis-aligned box in the object's frame; a quarter turn swaps its extents.
class BoxShape : public ComponentOf<BoxShape, Shape> {
  public:
    Vec2 size{1.f, 1.f};
    BoxShape() : ComponentOf<BoxShape, Shape>(Form::Box) {}
    explicit BoxShape(Vec2 s, Vec2 off = {}) : BoxShape() {
        size = s;
        offset = off;
    }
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
    explicit Contacts(Engine& engine);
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
    // By (first index, second index): the order of the contact lists.
    static bool PairLess(const Pair& l, const Pair& r) {
        if (l.a.index() != r.a.index()) return l.a.index() < r.a.index();
        return l.b.index() < r.b.index();
    }
    void Deliver(SceneObject& to, SceneObject& other, bool begins);

    // What the pair test reads of a circle or a box, measured once a step.
    struct Body {
        Vec2 center;
        Vec2 reach;  // half its extent on each axis: a box's half size, a circle's radius on both
        Shape::Form form;
    };
    struct ShapeEntry {
        Body body;
        Vec2 min, max;
        Handle<SceneObject> handle;  // read once a step: the pair tests touch no component
        Shape* shape;
        bool large;  // too wide for the grid, or of a form of its own: tested against every shape
        int32_t x0, x1, y0, y1;  // the cells its bounds cover
    };
    // A shape's place in one cell: all that testing it against the others there reads, so the
    // pairs of a cell are tested from one stretch of memory.
    struct CellEntry {
        uint64_t key;
        Body body;  // its bounds are center - reach to center + reach
        Handle<SceneObject> handle;
        int32_t x0, y0;  // its first cell
    };
    static bool BodiesOverlap(const Body& a, const Body& b);
    void SortPairs(std::vector<Pair>& pairs);
    template <bool kFlat, class CellIndex>
    void FindPairs(size_t cellCount, CellIndex cellIndex);
    // Two shapes whose bounds may meet (one of them large); two in the same cell.
    void TestPair(const ShapeEntry& a, const ShapeEntry& b);
    void TestInCell(const CellEntry& a, const CellEntry& b);
    void Found(Handle<SceneObject> a, Handle<SceneObject> b);
    void CompactShapes();

    Engine& engine_;
    std::vector<Shape*> shapes_;  // in the order they were enabled; a disabled one leaves a null
    size_t shapeHoles_ = 0;
    // The broad phase's buffers, kept from step to step.
    std::vector<ShapeEntry> entries_;
    std::vector<CellEntry> cells_;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellFill_;
    std::vector<uint32_t> large_;
    std::vector<Pair> pairScratch_;
    std::vector<Pair> current_;
    std::vector<Pair> found_;
    std::vector<Pair> began_;
    std::vector<Pair> ended_;
    std::vector<Component*> scratch_;
    std::vector<std::unique_ptr<std::vector<Component*>>> deliverScratch_;
    size_t deliverDepth_ = 0;
};

}  // namespace engine

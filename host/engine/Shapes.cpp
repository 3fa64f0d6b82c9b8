#include "host/engine/Shapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/engine/Engine.h"
#include "host/engine/SceneObject.h"

namespace engine {

Vec2 Shape::worldCenter() const {
    return object().TransformPoint(offset);
}

void Shape::Enabled() {
    engine().contacts().shapes_.push_back(this);
}
void Shape::Disabled() {
    auto& list = engine().contacts().shapes_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float CircleShape::worldRadius() const {
    Vec3 s = object().lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec2 BoxShape::worldHalfExtents() const {
    Vec3 s = object().lossyScale();
    Vec2 h{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    float turns = std::fmod(std::fabs(object().eulerAngles().z), 180.f);
    if (turns > 45.f && turns < 135.f) std::swap(h.x, h.y);
    return h;
}

namespace {
bool CircleCircle(const CircleShape& a, const CircleShape& b) {
    float r = a.worldRadius() + b.worldRadius();
    return (a.worldCenter() - b.worldCenter()).SqrLength() < r * r;
}
bool BoxBox(const BoxShape& a, const BoxShape& b) {
    Vec2 d = a.worldCenter() - b.worldCenter();
    Vec2 ha = a.worldHalfExtents(), hb = b.worldHalfExtents();
    return std::fabs(d.x) < ha.x + hb.x && std::fabs(d.y) < ha.y + hb.y;
}
bool CircleBox(const CircleShape& c, const BoxShape& b) {
    Vec2 center = b.worldCenter(), h = b.worldHalfExtents(), p = c.worldCenter();
    Vec2 nearest{std::clamp(p.x, center.x - h.x, center.x + h.x),
                 std::clamp(p.y, center.y - h.y, center.y + h.y)};
    float r = c.worldRadius();
    return (p - nearest).SqrLength() < r * r;
}
}  // namespace

bool CircleShape::Overlaps(const Shape& other) const {
    if (auto* c = dynamic_cast<const CircleShape*>(&other)) return CircleCircle(*this, *c);
    if (auto* b = dynamic_cast<const BoxShape*>(&other)) return CircleBox(*this, *b);
    return false;
}
bool CircleShape::Contains(Vec2 p) const {
    float r = worldRadius();
    return (p - worldCenter()).SqrLength() <= r * r;
}
void CircleShape::Bounds(Vec2& min, Vec2& max) const {
    Vec2 c = worldCenter();
    float r = worldRadius();
    min = {c.x - r, c.y - r};
    max = {c.x + r, c.y + r};
}

bool BoxShape::Overlaps(const Shape& other) const {
    if (auto* b = dynamic_cast<const BoxShape*>(&other)) return BoxBox(*this, *b);
    if (auto* c = dynamic_cast<const CircleShape*>(&other)) return CircleBox(*c, *this);
    return false;
}
bool BoxShape::Contains(Vec2 p) const {
    Vec2 d = p - worldCenter(), h = worldHalfExtents();
    return std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y;
}
void BoxShape::Bounds(Vec2& min, Vec2& max) const {
    Vec2 c = worldCenter(), h = worldHalfExtents();
    min = c - h;
    max = c + h;
}

namespace {
// Shapes wider than this many cells on a side are tested against all the others instead.
constexpr int64_t kMaxCellsAcross = 8;

int64_t CellOf(float v, float inverseCell) {
    const float c = std::floor(v * inverseCell);
    // Far beyond any scene; clamped so that the packed key cannot wrap.
    return static_cast<int64_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint64_t BucketOf(int64_t x, int64_t y) {
    const uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                       static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

uint64_t CellKey(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x + (int64_t{1} << 31)) << 32) |
           static_cast<uint64_t>(y + (int64_t{1} << 31));
}
}  // namespace

// By (first index, second index), as `less` orders them: a radix sort, linear in the pairs.
void Contacts::SortPairs(std::vector<Pair>& pairs) {
    auto key = [](const Pair& p) {
        return (static_cast<uint64_t>(p.a.index()) << 32) | static_cast<uint64_t>(p.b.index());
    };
    if (pairs.size() < 64) {
        std::sort(pairs.begin(), pairs.end(),
                  [&key](const Pair& l, const Pair& r) { return key(l) < key(r); });
        return;
    }
    pairScratch_.resize(pairs.size());
    std::vector<Pair>* from = &pairs;
    std::vector<Pair>* to = &pairScratch_;
    for (int shift = 0; shift < 64; shift += 8) {
        size_t count[257] = {};
        for (const Pair& p : *from) ++count[((key(p) >> shift) & 0xff) + 1];
        if (count[((key(from->front()) >> shift) & 0xff) + 1] == from->size()) continue;
        for (int b = 0; b < 256; ++b) count[b + 1] += count[b];
        for (const Pair& p : *from) (*to)[count[(key(p) >> shift) & 0xff]++] = p;
        std::swap(from, to);
    }
    if (from != &pairs) pairs.swap(pairScratch_);
}

// The same tests as Overlaps, on what the step measured.
bool Contacts::EntriesOverlap(const ShapeEntry& a, const ShapeEntry& b) {
    const Shape::Form fa = a.shape->form_, fb = b.shape->form_;
    if (fa == Shape::Form::Other || fb == Shape::Form::Other) return a.shape->Overlaps(*b.shape);
    if (fa == Shape::Form::Circle && fb == Shape::Form::Circle) {
        const float r = a.half.x + b.half.x;
        return (a.center - b.center).SqrLength() < r * r;
    }
    if (fa == Shape::Form::Box && fb == Shape::Form::Box) {
        const Vec2 d = a.center - b.center;
        return std::fabs(d.x) < a.half.x + b.half.x && std::fabs(d.y) < a.half.y + b.half.y;
    }
    const ShapeEntry& c = fa == Shape::Form::Circle ? a : b;
    const ShapeEntry& box = fa == Shape::Form::Circle ? b : a;
    const Vec2 nearest{
        std::clamp(c.center.x, box.center.x - box.half.x, box.center.x + box.half.x),
        std::clamp(c.center.y, box.center.y - box.half.y, box.center.y + box.half.y)};
    const float r = c.half.x;
    return (c.center - nearest).SqrLength() < r * r;
}

Contacts::Contacts(Engine& engine) : engine_(engine) {
    // A busy moment of play should not be the first to need more room.
    for (auto* pairs : {&current_, &found_, &began_, &ended_}) pairs->reserve(256);
}

void Contacts::Step() {
    found_.clear();
    // A uniform grid, its cells about twice the average shape: each shape goes into the cells
    // its bounds cover, and a pair is tested in the one cell that holds the lower-left corner of
    // where their bounds overlap, so it is tested once. The cost follows the shapes and the
    // pairs near each other, not the square of the count, at any spread. What a step finds does
    // not depend on the grid: the pair list is sorted below, as it always was.
    entries_.clear();
    double extent = 0;
    const size_t shapeCount = shapes_.size();
    for (size_t i = 0; i < shapeCount; ++i) {
        // Shapes and their objects lie all over the heap: ask for them a few shapes ahead.
        if (i + 8 < shapeCount) __builtin_prefetch(shapes_[i + 8]);
        if (i + 4 < shapeCount) {
            const char* ahead = reinterpret_cast<const char*>(shapes_[i + 4]->object_);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        Shape* s = shapes_[i];
        ShapeEntry e{};
        e.shape = s;
        e.object = s->object_;
        e.handle = e.object->handle();
        switch (s->form_) {
            case Shape::Form::Circle: {
                const auto& circle = static_cast<const CircleShape&>(*s);
                e.center = circle.worldCenter();
                e.half = {circle.worldRadius(), 0.f};
                e.min = {e.center.x - e.half.x, e.center.y - e.half.x};
                e.max = {e.center.x + e.half.x, e.center.y + e.half.x};
                break;
            }
            case Shape::Form::Box: {
                const auto& box = static_cast<const BoxShape&>(*s);
                e.center = box.worldCenter();
                e.half = box.worldHalfExtents();
                e.min = e.center - e.half;
                e.max = e.center + e.half;
                break;
            }
            case Shape::Form::Other:
                s->Bounds(e.min, e.max);
                break;
        }
        entries_.push_back(e);
        extent += std::max(e.max.x - e.min.x, e.max.y - e.min.y);
    }
    if (entries_.size() >= 2) {
        const float cell = std::max(
            static_cast<float>(2.0 * extent / static_cast<double>(entries_.size())), 1e-3f);
        const float inv = 1.f / cell;
        large_.clear();
        // The cells go into buckets by a hash, counted then placed (no sort): a bucket may hold
        // several cells, told apart by their keys below.
        size_t placed = 0;
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            ShapeEntry& e = entries_[i];
            e.x0 = CellOf(e.min.x, inv);
            e.x1 = CellOf(e.max.x, inv);
            e.y0 = CellOf(e.min.y, inv);
            e.y1 = CellOf(e.max.y, inv);
            if (e.x1 - e.x0 >= kMaxCellsAcross || e.y1 - e.y0 >= kMaxCellsAcross) {
                e.large = true;
                large_.push_back(i);
                continue;
            }
            placed += static_cast<size_t>((e.x1 - e.x0 + 1) * (e.y1 - e.y0 + 1));
        }
        size_t buckets = 16;
        while (buckets < placed) buckets *= 2;
        const uint64_t mask = buckets - 1;
        bucketStart_.assign(buckets + 1, 0);
        for (const ShapeEntry& e : entries_) {
            if (e.large) continue;
            for (int64_t x = e.x0; x <= e.x1; ++x)
                for (int64_t y = e.y0; y <= e.y1; ++y) ++bucketStart_[(BucketOf(x, y) & mask) + 1];
        }
        for (size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
        cells_.resize(placed);
        bucketFill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const ShapeEntry& e = entries_[i];
            if (e.large) continue;
            for (int64_t x = e.x0; x <= e.x1; ++x)
                for (int64_t y = e.y0; y <= e.y1; ++y)
                    cells_[bucketFill_[BucketOf(x, y) & mask]++] = {CellKey(x, y),
                                                                    e.min,
                                                                    e.max,
                                                                    static_cast<int32_t>(e.x0),
                                                                    static_cast<int32_t>(e.y0),
                                                                    i};
        }
        auto test = [this](const ShapeEntry& a, const ShapeEntry& b) {
            if (a.object == b.object) return;
            if (a.max.x < b.min.x || b.max.x < a.min.x) return;
            if (a.max.y < b.min.y || b.max.y < a.min.y) return;
            if (!EntriesOverlap(a, b)) return;
            if (a.handle.index() < b.handle.index())
                found_.push_back({a.handle, b.handle});
            else
                found_.push_back({b.handle, a.handle});
        };
        for (size_t b = 0; b < buckets; ++b) {
            const size_t begin = bucketStart_[b], end = bucketStart_[b + 1];
            // The cells carry what the first tests need, so only pairs whose bounds meet
            // look at the shapes' entries.
            for (size_t i = begin; i < end; ++i) {
                const CellEntry& a = cells_[i];
                for (size_t k = i + 1; k < end; ++k) {
                    const CellEntry& o = cells_[k];
                    if (o.key != a.key) continue;  // another cell in the same bucket
                    if (a.max.x < o.min.x || o.max.x < a.min.x) continue;
                    if (a.max.y < o.min.y || o.max.y < a.min.y) continue;
                    // Only in the cell of the overlap's lower-left corner.
                    if (CellKey(std::max(a.x0, o.x0), std::max(a.y0, o.y0)) != a.key) continue;
                    test(entries_[a.entry], entries_[o.entry]);
                }
            }
        }
        for (uint32_t big : large_) {
            for (uint32_t k = 0; k < entries_.size(); ++k) {
                // Two large ones meet once, from the first of them.
                if (k == big || (entries_[k].large && k < big)) continue;
                test(entries_[big], entries_[k]);
            }
        }
    }
    // Sorted pair lists make the de-duplication and the begin/end diff linear.
    auto less = [](const Pair& l, const Pair& r) {
        if (l.a.index() != r.a.index()) return l.a.index() < r.a.index();
        return l.b.index() < r.b.index();
    };
    SortPairs(found_);
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    began_.clear();
    ended_.clear();
    std::set_difference(found_.begin(), found_.end(), current_.begin(), current_.end(),
                        std::back_inserter(began_), less);
    std::set_difference(current_.begin(), current_.end(), found_.begin(), found_.end(),
                        std::back_inserter(ended_), less);
    current_.swap(found_);

    for (const Pair& p : ended_) {
        SceneObject *a = p.a.Get(), *b = p.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, false);
        Deliver(*b, *a, false);
    }
    // The list stays sorted when a handler ends contacts (they are only taken out of it).
    auto stillCurrent = [this, &less](const Pair& p) {
        auto it = std::lower_bound(current_.begin(), current_.end(), p, less);
        return it != current_.end() && *it == p;
    };
    for (const Pair& p : began_) {
        // A handler may already have ended this contact by deactivating one side.
        if (!stillCurrent(p)) continue;
        SceneObject *a = p.a.Get(), *b = p.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, true);
        if (!stillCurrent(p)) continue;
        Deliver(*b, *a, true);
    }
}

void Contacts::EndContactsOf(SceneObject& object) {
    Handle<SceneObject> h = object.handle();
    for (size_t i = 0; i < current_.size();) {
        Pair p = current_[i];
        if (p.a == h || p.b == h) {
            current_.erase(current_.begin() + static_cast<std::ptrdiff_t>(i));
            SceneObject *a = p.a.Get(), *b = p.b.Get();
            if (a && b) {
                Deliver(*a, *b, false);
                Deliver(*b, *a, false);
            }
            i = 0;  // a handler may have changed the list
        } else {
            ++i;
        }
    }
}

void Contacts::Deliver(SceneObject& to, SceneObject& other, bool begins) {
    // Handlers may add components; walk a snapshot. A handler may also end contacts, which
    // delivers again from inside this call, so each depth keeps a buffer of its own.
    if (deliverDepth_ == deliverScratch_.size())
        deliverScratch_.push_back(std::make_unique<std::vector<Component*>>());
    std::vector<Component*>& list = *deliverScratch_[deliverDepth_];
    struct Depth {
        size_t& d;
        explicit Depth(size_t& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(deliverDepth_);
    list.clear();
    for (const auto& c : to.components()) list.push_back(c.get());
    Handle<SceneObject> otherHandle = other.handle();
    for (Component* c : list) {
        if (!c->created_ || c->destroyed_) continue;
        if (begins && !c->isActiveAndEnabled()) continue;
        if (!otherHandle.alive()) return;
        if (begins)
            c->ContactBegins(other);
        else
            c->ContactEnds(other);
    }
}

void Contacts::ShapesAt(Vec2 p, std::vector<Shape*>& out) const {
    out.clear();
    for (Shape* s : shapes_)
        if (s->Contains(p)) out.push_back(s);
}

bool Contacts::Touching(const SceneObject& a, const SceneObject& b) const {
    Handle<SceneObject> ha = a.handle(), hb = b.handle();
    for (const Pair& p : current_)
        if ((p.a == ha && p.b == hb) || (p.a == hb && p.b == ha)) return true;
    return false;
}

}  // namespace engine

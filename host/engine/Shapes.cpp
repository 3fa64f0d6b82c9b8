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
    auto& list = engine().contacts().shapes_;
    contactSlot_ = static_cast<uint32_t>(list.size());
    list.push_back(this);
}
void Shape::Disabled() {
    // Left as a hole, closed up at the next step: taking a shape out costs nothing, whatever
    // the number of shapes, and the others keep their order.
    Contacts& contacts = engine().contacts();
    auto& list = contacts.shapes_;
    size_t at = contactSlot_;
    if (at >= list.size() || list[at] != this)
        at = static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    if (at == list.size()) return;
    list[at] = nullptr;
    ++contacts.shapeHoles_;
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
constexpr int32_t kMaxCellsAcross = 8;

int32_t CellOf(float v, float inverseCell) {
    const float c = std::floor(v * inverseCell);
    // Far beyond any scene; clamped so that cell arithmetic cannot overflow.
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint64_t CellKey(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x + (int64_t{1} << 31)) << 32) |
           static_cast<uint64_t>(y + (int64_t{1} << 31));
}

// Spreads neighbouring cells over unrelated buckets (a multiply-xorshift finaliser): a plain
// multiplication left most buckets empty and a few holding dozens of cells.
uint64_t MixedCellKey(uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    return key ^ (key >> 33);
}
}  // namespace

// By (first index, second index), as PairLess orders them: a radix sort, linear in the pairs.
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
bool Contacts::BodiesOverlap(const Body& a, const Body& b) {
    if (a.form == Shape::Form::Circle && b.form == Shape::Form::Circle) {
        const float r = a.reach.x + b.reach.x;
        return (a.center - b.center).SqrLength() < r * r;
    }
    if (a.form == Shape::Form::Box && b.form == Shape::Form::Box) {
        const Vec2 d = a.center - b.center;
        return std::fabs(d.x) < a.reach.x + b.reach.x && std::fabs(d.y) < a.reach.y + b.reach.y;
    }
    const Body& c = a.form == Shape::Form::Circle ? a : b;
    const Body& box = a.form == Shape::Form::Circle ? b : a;
    const Vec2 nearest{
        std::clamp(c.center.x, box.center.x - box.reach.x, box.center.x + box.reach.x),
        std::clamp(c.center.y, box.center.y - box.reach.y, box.center.y + box.reach.y)};
    const float r = c.reach.x;
    return (c.center - nearest).SqrLength() < r * r;
}

Contacts::Contacts(Engine& engine) : engine_(engine) {
    // A busy moment of play should not be the first to need more room.
    for (auto* pairs : {&current_, &found_, &began_, &ended_}) pairs->reserve(256);
    // Room for a few hundred live shapes: the grid's lists would otherwise grow at each new
    // high of a run, in the middle of play.
    entries_.reserve(512);
    pairScratch_.reserve(256);
    cells_.reserve(2048);
    cellStart_.reserve(2049);
    cellFill_.reserve(2048);
}

void Contacts::CompactShapes() {
    size_t kept = 0;
    for (Shape* shape : shapes_) {
        if (!shape) continue;
        shape->contactSlot_ = static_cast<uint32_t>(kept);
        shapes_[kept++] = shape;
    }
    shapes_.resize(kept);
    shapeHoles_ = 0;
}

// Tests the shapes that share a cell, each pair once: in the one cell that holds the lower-left
// corner of where their bounds overlap. `cellIndex` numbers the cells from 0 to `cellCount`;
// on a flat grid each number is one cell, otherwise several cells may share one, told apart by
// their keys.
template <bool kFlat, class CellIndex>
void Contacts::FindPairs(size_t cellCount, CellIndex cellIndex) {
    // The cells' entries are counted, then placed: no sort.
    cellStart_.assign(cellCount + 1, 0);
    for (const ShapeEntry& e : entries_) {
        if (e.large) continue;
        for (int32_t y = e.y0; y <= e.y1; ++y)
            for (int32_t x = e.x0; x <= e.x1; ++x) ++cellStart_[cellIndex(x, y) + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
    cells_.resize(cellStart_[cellCount]);
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const ShapeEntry& e : entries_) {
        if (e.large) continue;
        for (int32_t y = e.y0; y <= e.y1; ++y)
            for (int32_t x = e.x0; x <= e.x1; ++x)
                cells_[cellFill_[cellIndex(x, y)]++] = {CellKey(x, y), e.body, e.handle, e.x0,
                                                        e.y0};
    }
    for (size_t c = 0; c < cellCount; ++c) {
        const size_t begin = cellStart_[c], end = cellStart_[c + 1];
        for (size_t i = begin; i < end; ++i) {
            const CellEntry& a = cells_[i];
            const Vec2 aMin = a.body.center - a.body.reach, aMax = a.body.center + a.body.reach;
            for (size_t k = i + 1; k < end; ++k) {
                const CellEntry& o = cells_[k];
                const Vec2 oMin = o.body.center - o.body.reach;
                const Vec2 oMax = o.body.center + o.body.reach;
                // Worked out whole rather than test by test: which pairs go on is hard to
                // foresee, and a wrong guess costs more than the few sums.
                const bool sameCell = kFlat || o.key == a.key;  // a bucket may hold several
                const bool boundsMeet = !(aMax.x < oMin.x) & !(oMax.x < aMin.x) &
                                        !(aMax.y < oMin.y) & !(oMax.y < aMin.y);
                // Only in the cell of the overlap's lower-left corner.
                const bool corner = CellKey(std::max(a.x0, o.x0), std::max(a.y0, o.y0)) == a.key;
                if (sameCell & boundsMeet & corner) TestInCell(a, o);
            }
        }
    }
}

void Contacts::TestPair(const ShapeEntry& a, const ShapeEntry& b) {
    if (a.max.x < b.min.x || b.max.x < a.min.x) return;
    if (a.max.y < b.min.y || b.max.y < a.min.y) return;
    if (a.handle.index() == b.handle.index()) return;  // the same object
    const bool overlap = a.body.form == Shape::Form::Other || b.body.form == Shape::Form::Other
                             ? a.shape->Overlaps(*b.shape)
                             : BodiesOverlap(a.body, b.body);
    if (overlap) Found(a.handle, b.handle);
}

void Contacts::TestInCell(const CellEntry& a, const CellEntry& b) {
    if (a.handle.index() == b.handle.index()) return;  // the same object
    if (BodiesOverlap(a.body, b.body)) Found(a.handle, b.handle);
}

void Contacts::Found(Handle<SceneObject> a, Handle<SceneObject> b) {
    if (a.index() < b.index())
        found_.push_back({a, b});
    else
        found_.push_back({b, a});
}

void Contacts::Step() {
    found_.clear();
    if (shapeHoles_ > 0) CompactShapes();
    // A uniform grid, its cells about twice the average shape: each shape goes into the cells
    // its bounds cover. The cost follows the shapes and the pairs near each other, not the
    // square of the count, at any spread. What a step finds does not depend on the grid: the
    // pair list is sorted below, as it always was.
    entries_.resize(shapes_.size());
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
        ShapeEntry& e = entries_[i];
        e.shape = s;
        e.body.form = s->form_;
        e.large = false;
        e.handle = s->object_->handle();
        switch (s->form_) {
            case Shape::Form::Circle: {
                const auto& circle = static_cast<const CircleShape&>(*s);
                const float r = circle.worldRadius();
                e.body.center = circle.worldCenter();
                e.body.reach = {r, r};
                e.min = e.body.center - e.body.reach;
                e.max = e.body.center + e.body.reach;
                break;
            }
            case Shape::Form::Box: {
                const auto& box = static_cast<const BoxShape&>(*s);
                e.body.center = box.worldCenter();
                e.body.reach = box.worldHalfExtents();
                e.min = e.body.center - e.body.reach;
                e.max = e.body.center + e.body.reach;
                break;
            }
            case Shape::Form::Other:
                s->Bounds(e.min, e.max);
                break;
        }
        extent += std::max(e.max.x - e.min.x, e.max.y - e.min.y);
    }
    if (entries_.size() >= 2) {
        const float cell = std::max(
            static_cast<float>(2.0 * extent / static_cast<double>(entries_.size())), 1e-3f);
        const float inv = 1.f / cell;
        large_.clear();
        size_t placed = 0;
        int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            ShapeEntry& e = entries_[i];
            e.x0 = CellOf(e.min.x, inv);
            e.x1 = CellOf(e.max.x, inv);
            e.y0 = CellOf(e.min.y, inv);
            e.y1 = CellOf(e.max.y, inv);
            // A form of its own has bounds only it knows, and is tested by its own Overlaps.
            if (e.x1 - e.x0 >= kMaxCellsAcross || e.y1 - e.y0 >= kMaxCellsAcross ||
                e.body.form == Shape::Form::Other) {
                e.large = true;
                large_.push_back(i);
                continue;
            }
            placed += static_cast<size_t>((e.x1 - e.x0 + 1) * (e.y1 - e.y0 + 1));
            left = std::min(left, e.x0);
            right = std::max(right, e.x1);
            bottom = std::min(bottom, e.y0);
            top = std::max(top, e.y1);
        }
        if (placed > 0) {
            // Where the shapes fill their rectangle of cells well enough, every cell gets a place
            // of its own, row by row, so that neighbours lie near each other in memory; a
            // scattered few are hashed into buckets instead.
            const uint64_t across = static_cast<uint64_t>(int64_t{right} - left + 1);
            const uint64_t rows = static_cast<uint64_t>(int64_t{top} - bottom + 1);
            if (across * rows <= 4 * placed + 64) {
                FindPairs<true>(across * rows, [left, bottom, across](int32_t x, int32_t y) {
                    return static_cast<size_t>(static_cast<uint64_t>(y - bottom) * across +
                                               static_cast<uint64_t>(x - left));
                });
            } else {
                size_t buckets = 16;
                while (buckets < 2 * placed) buckets *= 2;
                const uint64_t mask = buckets - 1;
                FindPairs<false>(buckets, [mask](int32_t x, int32_t y) {
                    return static_cast<size_t>(MixedCellKey(CellKey(x, y)) & mask);
                });
            }
        }
        for (uint32_t big : large_) {
            for (uint32_t k = 0; k < entries_.size(); ++k) {
                // Two large ones meet once, from the first of them.
                if (k == big || (entries_[k].large && k < big)) continue;
                TestPair(entries_[big], entries_[k]);
            }
        }
    }
    // Sorted pair lists make the de-duplication and the begin/end diff linear.
    SortPairs(found_);
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    began_.clear();
    ended_.clear();
    std::set_difference(found_.begin(), found_.end(), current_.begin(), current_.end(),
                        std::back_inserter(began_), PairLess);
    std::set_difference(current_.begin(), current_.end(), found_.begin(), found_.end(),
                        std::back_inserter(ended_), PairLess);
    current_.swap(found_);

    for (const Pair& p : ended_) {
        SceneObject *a = p.a.Get(), *b = p.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, false);
        Deliver(*b, *a, false);
    }
    // The list stays sorted when a handler ends contacts (they are only taken out of it).
    auto stillCurrent = [this](const Pair& p) {
        auto it = std::lower_bound(current_.begin(), current_.end(), p, PairLess);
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
    const Handle<SceneObject> h = object.handle();
    // The list is sorted and handlers only take pairs out of it, so after each delivery the
    // next pair to look at is the first one after the pair that ended.
    for (size_t i = 0; i < current_.size();) {
        const Pair p = current_[i];
        if (!(p.a == h || p.b == h)) {
            ++i;
            continue;
        }
        current_.erase(current_.begin() + static_cast<std::ptrdiff_t>(i));
        SceneObject *a = p.a.Get(), *b = p.b.Get();
        if (a && b) {
            Deliver(*a, *b, false);
            Deliver(*b, *a, false);
            i = static_cast<size_t>(
                std::upper_bound(current_.begin(), current_.end(), p, PairLess) - current_.begin());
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
        if (s && s->Contains(p)) out.push_back(s);
}

bool Contacts::Touching(const SceneObject& a, const SceneObject& b) const {
    Handle<SceneObject> ha = a.handle(), hb = b.handle();
    if (hb.index() < ha.index()) std::swap(ha, hb);
    const Pair p{ha, hb};
    auto it = std::lower_bound(current_.begin(), current_.end(), p, PairLess);
    return it != current_.end() && *it == p;
}

}  // namespace engine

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

void Contacts::Step() {
    found_.clear();
    // Sort-and-sweep on x keeps the pair test near linear for a few hundred shapes.
    struct Entry {
        Shape* shape;
        Vec2 min, max;
    };
    static thread_local std::vector<Entry> entries;
    entries.clear();
    for (Shape* s : shapes_) {
        Entry e{s, {}, {}};
        s->Bounds(e.min, e.max);
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& l, const Entry& r) { return l.min.x < r.min.x; });
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size() && entries[j].min.x <= entries[i].max.x; ++j) {
            const Entry &a = entries[i], &b = entries[j];
            if (&a.shape->object() == &b.shape->object()) continue;
            if (a.max.y < b.min.y || b.max.y < a.min.y) continue;
            if (!a.shape->Overlaps(*b.shape)) continue;
            SceneObject* oa = &a.shape->object();
            SceneObject* ob = &b.shape->object();
            if (oa->slotIndex() > ob->slotIndex()) std::swap(oa, ob);
            found_.push_back({oa->handle(), ob->handle()});
        }
    }
    // Sorted pair lists make the de-duplication and the begin/end diff linear.
    auto less = [](const Pair& l, const Pair& r) {
        if (l.a.index() != r.a.index()) return l.a.index() < r.a.index();
        return l.b.index() < r.b.index();
    };
    std::sort(found_.begin(), found_.end(), less);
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
    for (const Pair& p : began_) {
        // A handler may already have ended this contact by deactivating one side.
        if (std::find(current_.begin(), current_.end(), p) == current_.end()) continue;
        SceneObject *a = p.a.Get(), *b = p.b.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, true);
        if (std::find(current_.begin(), current_.end(), p) == current_.end()) continue;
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

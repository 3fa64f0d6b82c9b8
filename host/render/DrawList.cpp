/*
 * Collects a frame's items in one vector per kind, with a shared list of small entries recording
 * the kind and index of each in the order they came. Sorting moves the entries and leaves the
 * items at their indices, and it happens only when the order is asked for after a change. Clearing
 * keeps the memory, so one list can be refilled frame after frame. A reference returned by an add
 * lasts until the next add to the same vector, which may reallocate it.
 */
#include "host/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render {
namespace {
constexpr std::size_t kLabelTextRoom = 48;
}  // namespace

DrawList::DrawList() {
    entries.reserve(1024);
    sprites.reserve(512);
    shapes.reserve(128);
    batches.reserve(32);
    particles.reserve(1024);
}

// The labels are not cleared, as that would destroy their strings; setting the count to zero hides
// them. An empty list counts as sorted.
void DrawList::Clear() {
    sprites.clear();
    shapes.clear();
    labelCount = 0;
    batches.clear();
    particles.clear();
    entries.clear();
    sorted = true;
}

SpriteItem& DrawList::AddSprite() {
    entries.push_back({ItemKind::Sprite, static_cast<std::uint32_t>(sprites.size())});
    sorted = false;
    return sprites.emplace_back();
}

ShapeItem& DrawList::AddShape() {
    entries.push_back({ItemKind::Shape, static_cast<std::uint32_t>(shapes.size())});
    sorted = false;
    return shapes.emplace_back();
}

LabelItem& DrawList::AddLabel() {
    entries.push_back({ItemKind::Label, static_cast<std::uint32_t>(labelCount)});
    sorted = false;
    if (labelCount == labels.size()) {
        // A new slot comes with room for a line of text, so a longer text landing in it later
        // (a score, a counter) seldom needs more.
        labels.emplace_back().text.reserve(kLabelTextRoom);
    }
    LabelItem& item = labels[labelCount++];
    // The string is taken out before the slot is reset and put back afterwards, so the new label
    // starts with default fields and empty text but keeps the old buffer.
    std::string text = std::move(item.text);
    text.clear();
    item = LabelItem{};
    item.text = std::move(text);
    return item;
}

ParticleBatch& DrawList::AddParticles(std::span<const Particle> ps) {
    entries.push_back({ItemKind::Particles, static_cast<std::uint32_t>(batches.size())});
    sorted = false;
    ParticleBatch& batch = batches.emplace_back();
    // Taken before the insert: with 10 particles stored and 3 added, the batch gets first 10 and
    // count 3.
    batch.first = static_cast<std::uint32_t>(particles.size());
    batch.count = static_cast<std::uint32_t>(ps.size());
    particles.insert(particles.end(), ps.begin(), ps.end());
    return batch;
}

// A batch's particles must lie side by side. They do because new ones go at the end of the shared
// vector and only the last batch grows. With no batch yet, one is begun with default layering.
Particle& DrawList::AddParticle() {
    if (batches.empty()) BeginParticles();
    ++batches.back().count;
    return particles.emplace_back();
}

// `firstEntry` is a position in submission order, so stamp before Ordered rearranges the entries.
void DrawList::StampDepth(std::size_t firstEntry, float depth) {
    // A position gone wrong must not break the sort's ordering.
    if (std::isnan(depth)) depth = 0;
    for (std::size_t i = firstEntry; i < entries.size(); ++i) LayeringOf(entries[i]).depth = depth;
    if (firstEntry < entries.size()) sorted = false;
}

Layering& DrawList::LayeringOf(const DrawEntry& e) {
    // Reuses the const lookup. Casting const away is allowed here because this overload runs on a
    // list that is not const.
    return const_cast<Layering&>(std::as_const(*this).LayeringOf(e));
}

const Layering& DrawList::LayeringOf(const DrawEntry& e) const {
    switch (e.kind) {
        case ItemKind::Sprite:
            return sprites[e.index].layering;
        case ItemKind::Shape:
            return shapes[e.index].layering;
        case ItemKind::Label:
            return labels[e.index].layering;
        case ItemKind::Particles:
            break;
    }
    return batches[e.index].layering;
}

const Clip& DrawList::ClipOf(const DrawEntry& e) const {
    switch (e.kind) {
        case ItemKind::Sprite:
            return sprites[e.index].clip;
        case ItemKind::Shape:
            return shapes[e.index].clip;
        case ItemKind::Label:
            return labels[e.index].clip;
        case ItemKind::Particles:
            break;
    }
    return batches[e.index].clip;
}

// Const to the caller, yet the first call after a change rewrites the mutable entries; later calls
// return them as they are. The span is valid until the next add or Clear.
std::span<const DrawEntry> DrawList::Ordered() const {
    if (!sorted) {
        // Submission order breaks ties; each entry's position in the unsorted list is its
        // submission number, so tag it before sorting (std::sort is not stable but allocates
        // nothing, unlike std::stable_sort).
        struct Keyed {
            int space, layer;
            float depth;
            int order;
            std::uint32_t seq;
            DrawEntry entry;
        };
        // Kept per thread between calls, so its capacity is reused by every list sorted on that
        // thread.
        thread_local std::vector<Keyed> keyed;
        keyed.clear();
        keyed.reserve(entries.capacity());  // grows with the list, not past it one by one
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const Layering& l = LayeringOf(entries[i]);
            keyed.push_back({static_cast<int>(l.space), l.layer, l.depth, l.order, i, entries[i]});
        }
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.space != b.space) return a.space < b.space;
            if (a.layer != b.layer) return a.layer < b.layer;
            // An item at depth 5 comes before one at depth 2 and is covered by it, whatever their
            // orders say.
            if (a.depth != b.depth) return a.depth > b.depth;  // further up is further back
            if (a.order != b.order) return a.order < b.order;
            // Positions are unique, so no two keys tie and the result is fully determined.
            return a.seq < b.seq;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
        sorted = true;
    }
    return entries;
}

const LabelItem* DrawList::FindLabel(std::string_view text) const {
    for (const LabelItem& l : Labels()) {
        if (l.text == text) return &l;
    }
    return nullptr;
}

}  // namespace render

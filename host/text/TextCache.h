#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

// Everything that changes the pixels of a rendered label.
struct TextKeyView {
    std::string_view text;
    int pixelSize = 0;
    std::uint32_t rgba = 0;
    int wrapWidth = 0;  // pixels; 0 = no wrapping
    std::uint8_t align = 0;
    std::uint8_t font = 0;
};

struct TextKey {
    std::string text;
    int pixelSize = 0;
    std::uint32_t rgba = 0;
    int wrapWidth = 0;
    std::uint8_t align = 0;
    std::uint8_t font = 0;

    explicit TextKey(const TextKeyView& v)
        : text(v.text),
          pixelSize(v.pixelSize),
          rgba(v.rgba),
          wrapWidth(v.wrapWidth),
          align(v.align),
          font(v.font) {}
    TextKeyView View() const { return {text, pixelSize, rgba, wrapWidth, align, font}; }
};

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextKeyView& k) const {
        std::size_t h = std::hash<std::string_view>{}(k.text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(static_cast<std::size_t>(k.pixelSize));
        mix(k.rgba);
        mix(static_cast<std::size_t>(k.wrapWidth));
        mix((std::size_t{k.align} << 8) | k.font);
        return h;
    }
    std::size_t operator()(const TextKey& k) const { return (*this)(k.View()); }
};

struct TextKeyEqual {
    using is_transparent = void;
    static bool Same(const TextKeyView& a, const TextKeyView& b) {
        return a.pixelSize == b.pixelSize && a.rgba == b.rgba && a.wrapWidth == b.wrapWidth &&
               a.align == b.align && a.font == b.font && a.text == b.text;
    }
    bool operator()(const TextKeyView& a, const TextKeyView& b) const { return Same(a, b); }
    bool operator()(const TextKey& a, const TextKeyView& b) const { return Same(a.View(), b); }
    bool operator()(const TextKeyView& a, const TextKey& b) const { return Same(a, b.View()); }
    bool operator()(const TextKey& a, const TextKey& b) const { return Same(a.View(), b.View()); }
};

// Rendered labels by what they show, so a label that did not change is drawn from the cache.
// A lookup that hits allocates nothing, and neither does a miss once the cache has its room:
// the entries are made with the cache, each with room for a text of kTextRoom characters, and a
// miss takes over the least recently used entry in place. Past capacity that entry goes.
template <class Rendered>
class TextCache {
  public:
    static constexpr std::size_t kTextRoom = 48;

    explicit TextCache(std::size_t capacity = 256) : entries(capacity ? capacity : 1) {
        std::size_t places = 8;
        while (places < entries.size() * 2) places *= 2;
        index.assign(places, kEmpty);
        for (Entry& e : entries) e.key.text.reserve(kTextRoom);
    }

    // The cached rendering of key, made with make(key) on a miss. The reference stays valid
    // until a later Get evicts it or the cache is cleared.
    template <class Make>
    Rendered& Get(const TextKeyView& key, Make&& make) {
        ++clock;
        const std::size_t hash = TextKeyHash{}(key);
        if (const std::size_t at = Find(key, hash); at != kEmpty) {
            ++hits;
            entries[at].used = clock;
            return entries[at].value;
        }
        ++misses;
        std::size_t at = kEmpty;
        if (size < entries.size()) {
            // The first entry not in use: they are taken in order and given back only by Clear.
            at = size++;
        } else {
            at = 0;
            for (std::size_t i = 1; i < entries.size(); ++i)
                if (entries[i].used < entries[at].used) at = i;
            Unlink(at);
        }
        Entry& e = entries[at];
        e.key.text.assign(key.text);
        e.key.pixelSize = key.pixelSize;
        e.key.rgba = key.rgba;
        e.key.wrapWidth = key.wrapWidth;
        e.key.align = key.align;
        e.key.font = key.font;
        e.hash = hash;
        e.used = clock;
        e.value = make(key);
        Link(at);
        return e.value;
    }

    bool Contains(const TextKeyView& key) const { return Find(key, TextKeyHash{}(key)) != kEmpty; }
    std::size_t Size() const { return size; }
    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    void ResetCounters() { hits = misses = 0; }
    void Clear() {
        for (std::size_t i = 0; i < size; ++i) entries[i].value = Rendered{};
        index.assign(index.size(), kEmpty);
        size = 0;
    }

  private:
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
    struct Entry {
        TextKey key{TextKeyView{}};
        Rendered value{};
        std::size_t hash = 0;
        std::uint64_t used = 0;
    };

    std::size_t Mask() const { return index.size() - 1; }
    // An open-addressed index (linear probing) of the entries in use.
    std::size_t Find(const TextKeyView& key, std::size_t hash) const {
        for (std::size_t p = hash & Mask();; p = (p + 1) & Mask()) {
            const std::size_t at = index[p];
            if (at == kEmpty) return kEmpty;
            const Entry& e = entries[at];
            if (e.hash == hash && TextKeyEqual::Same(e.key.View(), key)) return at;
        }
    }
    void Link(std::size_t at) {
        std::size_t p = entries[at].hash & Mask();
        while (index[p] != kEmpty) p = (p + 1) & Mask();
        index[p] = at;
    }
    // Takes an entry out of the index, moving later ones of its run back so none is lost.
    void Unlink(std::size_t at) {
        std::size_t hole = entries[at].hash & Mask();
        while (index[hole] != at) hole = (hole + 1) & Mask();
        for (std::size_t p = (hole + 1) & Mask(); index[p] != kEmpty; p = (p + 1) & Mask()) {
            const std::size_t home = entries[index[p]].hash & Mask();
            // Moved back only if its home is not between the hole and where it stands.
            const bool between =
                hole <= p ? (hole < home && home <= p) : (hole < home || home <= p);
            if (between) continue;
            index[hole] = index[p];
            hole = p;
        }
        index[hole] = kEmpty;
    }

    std::vector<Entry> entries;
    std::vector<std::size_t> index;
    std::size_t size = 0;
    std::uint64_t clock = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

}  // namespace text

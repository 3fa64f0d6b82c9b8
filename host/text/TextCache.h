#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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
// A lookup that hits allocates nothing. Past capacity the least recently used entry goes.
template <class Rendered>
class TextCache {
  public:
    explicit TextCache(std::size_t capacity = 256) : capacity(capacity ? capacity : 1) {}

    // The cached rendering of key, made with make(key) on a miss. The reference stays valid
    // until a later Get evicts it or the cache is cleared.
    template <class Make>
    Rendered& Get(const TextKeyView& key, Make&& make) {
        ++clock;
        if (auto it = entries.find(key); it != entries.end()) {
            ++hits;
            it->second.used = clock;
            return it->second.value;
        }
        ++misses;
        if (entries.size() >= capacity) EvictOldest();
        auto [it, inserted] = entries.try_emplace(TextKey(key), Entry{make(key), clock});
        return it->second.value;
    }

    bool Contains(const TextKeyView& key) const { return entries.find(key) != entries.end(); }
    std::size_t Size() const { return entries.size(); }
    std::uint64_t Hits() const { return hits; }
    std::uint64_t Misses() const { return misses; }
    void ResetCounters() { hits = misses = 0; }
    void Clear() { entries.clear(); }

  private:
    struct Entry {
        Rendered value;
        std::uint64_t used = 0;
    };

    void EvictOldest() {
        auto oldest = entries.begin();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->second.used < oldest->second.used) oldest = it;
        }
        if (oldest != entries.end()) entries.erase(oldest);
    }

    std::unordered_map<TextKey, Entry, TextKeyHash, TextKeyEqual> entries;
    std::size_t capacity;
    std::uint64_t clock = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

}  // namespace text

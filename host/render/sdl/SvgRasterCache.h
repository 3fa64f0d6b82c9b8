#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "host/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

// Sprite textures rasterized from their SVG at the pixel size they are drawn at. A sprite at
// its rest scale gets its exact size; one being scaled (a squash, a pop-in) snaps up to a few
// steps per octave, so a tween rasterizes a handful of sizes once instead of one per frame.
class SvgRasterCache {
  public:
    explicit SvgRasterCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~SvgRasterCache();
    SvgRasterCache(const SvgRasterCache&) = delete;
    SvgRasterCache& operator=(const SvgRasterCache&) = delete;

    // The texture for the sprite drawn at w x h pixels, or null when the sprite cannot be
    // drawn (it is then reported and drawn as a placeholder).
    SDL_Texture* Get(SpriteId sprite, float w, float h, bool exactSize);

    // Drops textures not used for a while; call once per frame.
    void EndFrame();
    void Clear();

    std::size_t Size() const { return entries.size(); }
    std::uint64_t Rasterized() const { return rasterized; }

    static int SnapUp(float pixels);

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::unordered_set<SpriteId> rasterizedOnce;  // checked for a blank picture
    std::uint64_t frame = 0;
    std::uint64_t rasterized = 0;
};

}  // namespace render

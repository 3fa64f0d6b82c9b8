#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/sdl/TextureAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace render {

// Sprite textures rasterized from their SVG. Sizes snap up to four steps per octave (at most
// 19 % larger than drawn, so a picture is only ever scaled down), which makes one picture a few
// textures over every size it is drawn at (a tween, a window size) instead of one per pixel
// size. The textures held are bounded by a byte budget; past it the ones used longest ago go
// first, never one used in the current frame. On an accelerated renderer small pictures share
// a few atlas pages, so a frame switches textures a handful of times rather than once a sprite.
class SvgRasterCache {
  public:
    explicit SvgRasterCache(SDL_Renderer* renderer);
    ~SvgRasterCache();
    SvgRasterCache(const SvgRasterCache&) = delete;
    SvgRasterCache& operator=(const SvgRasterCache&) = delete;

    // A rasterized picture: where it sits in which texture.
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        // Every pixel opaque: drawn at full alpha it needs no blending, which is the same
        // picture for a fraction of the work in software (a full-screen backdrop).
        bool opaque = false;
    };
    // The picture for the sprite drawn at w x h pixels, or null when the sprite cannot be
    // drawn (it is then reported and drawn as a placeholder). Valid until the next call that
    // may rasterize or free pictures.
    const Picture* Get(SpriteId sprite, float w, float h);
    // The picture if it is held already; null without rasterizing anything.
    const Picture* Find(SpriteId sprite, float w, float h);

    // Pictures a frame is about to draw: those not held yet are rasterized side by side on
    // worker threads (when there are several), so a frame that brings many new pictures (the
    // first one, a new scene) waits for the longest of them rather than for all in a row.
    struct Wanted {
        SpriteId sprite;
        float w, h;
    };
    void Prefetch(const std::vector<Wanted>& wanted);

    // Drops textures not used for a while; call once per frame.
    void EndFrame();
    void Clear();

    // Bytes of texture the cache may hold; 0 is no bound.
    void SetBudget(std::uint64_t bytes);
    std::uint64_t Budget() const { return budget; }
    // The budget for a play area of w x h pixels: a few screens' worth of pictures.
    static std::uint64_t BudgetFor(int width, int height);

    std::size_t Size() const { return entries.size(); }
    std::uint64_t Bytes() const { return bytes; }
    std::uint64_t PeakBytes() const { return peakBytes; }
    std::uint64_t Rasterized() const { return rasterized; }
    std::uint64_t Evicted() const { return evicted; }

    static int SnapUp(float pixels);
    // Atlas pages made (0 when pictures keep textures of their own, as in software).
    std::size_t AtlasPages() const { return atlas.Pages(); }

  private:
    struct Entry {
        Picture picture;
        TextureAtlas::Slot slot;  // page -1: a texture of its own
        std::uint64_t bytes = 0;
        std::uint64_t lastUsed = 0;
    };
    static std::uint64_t KeyOf(SpriteId sprite, float w, float h);
    // Keeps a rasterized surface as a texture (and frees the surface); null when it is blank.
    const Picture* Keep(std::uint64_t key, SpriteId sprite, SDL_Surface* surface);
    void Drop(std::unordered_map<std::uint64_t, Entry>::iterator it);
    // Frees the textures used longest ago until `incoming` more bytes fit in the budget.
    void MakeRoom(std::uint64_t incoming);

    SDL_Renderer* renderer;
    TextureAtlas atlas;
    bool useAtlas = false;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::unordered_set<SpriteId> rasterizedOnce;  // checked for a blank picture
    std::uint64_t frame = 0;
    std::uint64_t budget = 0;
    std::uint64_t bytes = 0;
    std::uint64_t peakBytes = 0;
    std::uint64_t rasterized = 0;
    std::uint64_t evicted = 0;
    bool toldOverBudget = false;
    std::vector<std::uint64_t> missing;  // reused by Prefetch
};

}  // namespace render

#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/sdl/RasterDiskCache.h"
#include "host/render/sdl/RasterWorkers.h"
#include "host/render/sdl/TextureAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace render {

struct SpriteInfo;

// Sprite textures rasterized from their SVG at the whole pixels they are drawn at, so a copy at
// rest is never scaled (in software a scaled copy costs many times an unscaled one). While a
// picture's size keeps changing (a tween, the leaves' transition, particles) it is drawn from a
// rasterization of it already held, the nearest above, else from a step of four per octave (at
// most 19 % larger than drawn, so it is only scaled down), and rasterized at its own size once
// the size has stayed a few frames. A picture in motion whose edges fall on different pixels
// from frame to frame is at rest all the same: both of its sizes are made once. The textures
// held are bounded by a byte budget (atlas pages included); past it the ones used longest ago
// go first, never one used in the current frame; a frame whose new pictures would not fit the
// budget draws the rest from other sizes. On an accelerated renderer small pictures share a few
// atlas pages, so a frame switches textures a handful of times rather than once a sprite.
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
        // In an atlas page shared with other pictures (else a texture of its own).
        bool shared = false;
    };
    // The picture for the sprite copied into w x h whole pixels, or null when the sprite cannot
    // be drawn (it is then reported and drawn as a placeholder): its own, or while that is not
    // held yet and the size is on the move, another size of the same sprite (drawn scaled to
    // w x h). `drawnW` x `drawnH`: its size before it was cut to whole pixels, which tells a
    // size at rest from one on the move (0: the same as w x h). Valid until the next call that
    // may rasterize or free pictures.
    const Picture* Get(SpriteId sprite, float w, float h, float drawnW = 0, float drawnH = 0);
    // The picture at its own size if it is held already; null without rasterizing anything.
    const Picture* Find(SpriteId sprite, float w, float h);

    // Pictures a frame is about to draw: those not held yet are rasterized side by side on
    // worker threads (when there are several), so a frame that brings many new pictures (the
    // first one, a new scene) waits for the longest of them rather than for all in a row.
    struct Wanted {
        SpriteId sprite;
        float w, h;
        float drawnW = 0, drawnH = 0;  // as Get's
    };
    void Prefetch(const std::vector<Wanted>& wanted);
    // Work for the calling thread while the helpers rasterize the first batch of pictures (the
    // first frame's), run once.
    void AlongsideFirstBatch(void (*work)(void*), void* context) {
        firstBatchWork = work;
        firstBatchContext = context;
    }

    // Drops textures not used for a while; call once per frame.
    void EndFrame();
    void Clear();

    // Bytes of texture the cache may hold; 0 is no bound.
    void SetBudget(std::uint64_t bytes);
    std::uint64_t Budget() const { return budget; }
    // The budget for a play area of w x h pixels: a few screens' worth of pictures.
    static std::uint64_t BudgetFor(int width, int height);

    // Frames in a row a step must be asked for before it is rasterized while another step of
    // the sprite can stand in for it.
    static constexpr std::uint64_t kSettleFrames = 10;

    std::size_t Size() const { return entries.size(); }
    // Texture bytes held: pictures with a texture of their own and the atlas pages.
    std::uint64_t Bytes() const { return ownBytes + atlas.PageBytes(); }
    std::uint64_t PeakBytes() const { return peakBytes; }
    // The most bytes of pictures one frame drew.
    std::uint64_t PeakFrameBytes() const { return peakFrameBytes; }
    std::uint64_t Rasterized() const { return rasterized; }
    std::uint64_t Evicted() const { return evicted; }
    // Rasterizations of a picture made before (and freed since): what a budget too small for
    // the working set, or pictures freed too soon, cost.
    std::uint64_t Remade() const { return remade; }
    // Times a picture was drawn from another step of its sprite.
    std::uint64_t StoodIn() const { return stoodIn; }
    // Pictures read from the disk cache instead of rasterized.
    std::uint64_t Loaded() const { return loaded; }

    // Pictures kept between starts (off until given a folder). What is rasterized is written
    // there after the frame that drew it has been shown, a few a frame.
    RasterDiskCache& Disk() { return disk; }

    // The step of four per octave at or above `pixels`: what a size on the move is drawn from.
    static int SnapUp(float pixels);
    // Atlas pages made (0 when pictures keep textures of their own, as in software).
    std::size_t AtlasPages() const { return atlas.Pages(); }

  private:
    struct Entry {
        Picture picture;
        TextureAtlas::Slot slot;  // page -1: a texture of its own
        std::uint64_t bytes = 0;
        std::uint64_t lastUsed = 0;
        bool InAtlas() const { return slot.page >= 0; }
    };
    // A step asked for but not held, since frame `first`, last in frame `last`.
    struct Asked {
        std::uint64_t key = 0, first = 0, last = 0;
    };
    // The picture of the sprite at w x h whole pixels.
    static std::uint64_t KeyOf(SpriteId sprite, float w, float h);
    // What the sprite drawn at w x h is rasterized at: those whole pixels, or for a small
    // picture its step (a scaled copy of it costs little, and its sizes share a few textures).
    static std::uint64_t SizeOf(SpriteId sprite, float w, float h);
    static constexpr int kSmallSide = 48;
    // The step a size on the move is rasterized at.
    static std::uint64_t StepOf(std::uint64_t key);
    static int WidthOf(std::uint64_t key) { return static_cast<int>((key >> 16) & 0xffff); }
    static int HeightOf(std::uint64_t key) { return static_cast<int>(key & 0xffff); }
    // At most what the picture of a step holds.
    static std::uint64_t BytesOf(std::uint64_t key);
    // Marks an entry as drawn in this frame.
    void Touch(Entry& entry);
    // Bytes the current frame's pictures hold (the atlas pages counted whole).
    std::uint64_t FrameBytes() const { return frameOwnBytes + atlas.PageBytes(); }
    // Notes that `key` was asked for in this frame; true once it has been for kSettleFrames
    // frames in a row.
    bool Settled(std::uint64_t key);
    // Another step of the sprite to draw `key` from, or null: the nearest above when `above`
    // (each side at most `reach` times larger), else the nearest below, then above of any size.
    Entry* StandInFor(std::uint64_t key, bool above, float reach = 2.f);
    // Whether a smaller size of the sprite is held: a size past it is growing.
    bool HeldBelow(std::uint64_t key) const;
    // The size to rasterize now for a missing `key` (itself at rest, its step on the move, or a
    // smaller one when the frame has no room for it), or 0 when it is drawn from `standIn`.
    // `rest`: the key whose frames in a row tell whether the size is at rest. `pending`: bytes
    // already promised to other pictures of this frame.
    std::uint64_t ToMake(std::uint64_t key, std::uint64_t rest, std::uint64_t pending,
                         Entry*& standIn);
    // Keeps a rasterized surface as a texture; null when it is blank. The surface is freed, or
    // when `store`, written to the disk cache at the end of the frame.
    const Picture* Keep(std::uint64_t key, SpriteId sprite, SDL_Surface* surface, bool store);
    // The picture of `key` from the disk cache, else rasterized; null when neither gives one.
    SDL_Surface* Make(std::uint64_t key, const SpriteInfo& info, bool& fromDisk);
    // Writes a few of the pictures waiting for the disk cache.
    void StoreSome(std::size_t count);
    void Drop(std::unordered_map<std::uint64_t, Entry>::iterator it);
    // Frees the textures used longest ago until `incoming` more bytes fit in the budget.
    void MakeRoom(std::uint64_t incoming);

    SDL_Renderer* renderer;
    TextureAtlas atlas;
    bool useAtlas = false;
    std::unordered_map<std::uint64_t, Entry> entries;
    std::vector<bool> rasterizedOnce;  // by sprite: checked for a blank picture
    std::uint64_t frame = 0;
    std::uint64_t budget = 0;
    std::uint64_t ownBytes = 0;       // pictures with a texture of their own
    std::uint64_t frameOwnBytes = 0;  // of those, the ones drawn in this frame
    std::uint64_t peakBytes = 0;
    std::uint64_t peakFrameBytes = 0;
    std::uint64_t rasterized = 0;
    std::uint64_t evicted = 0;
    std::uint64_t remade = 0;
    std::unordered_set<std::uint64_t> made;  // every picture rasterized, by key
    std::uint64_t stoodIn = 0;
    bool toldOverBudget = false;
    // Nodes of dropped entries, reused by the next kept: pictures evicted and made again in
    // the middle of a run allocate nothing for their place in the map.
    std::vector<std::unordered_map<std::uint64_t, Entry>::node_type> spareNodes;
    std::vector<std::uint64_t> missing;  // reused by Prefetch
    std::vector<SDL_Surface*> prefetched;
    RasterWorkers workers;
    void (*firstBatchWork)(void*) = nullptr;
    void* firstBatchContext = nullptr;
    std::vector<Asked> asked;
    RasterDiskCache disk;
    struct ToStore {
        std::uint64_t key;
        SDL_Surface* surface;
    };
    std::vector<ToStore> toStore;
    std::uint64_t toStoreBytes = 0;
    std::uint64_t loaded = 0;
};

}  // namespace render

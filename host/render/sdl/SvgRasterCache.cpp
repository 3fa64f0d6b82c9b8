#include "host/render/sdl/SvgRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "host/engine/Log.h"
#include "host/engine/Threads.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/UnevenTexture.h"

namespace render {
namespace {

constexpr int kMaxSide = 2048;
// Frames a texture may go unused before it is freed: a minute at 60 fps for small pictures, so
// those of a run's hazards and of the screens between runs are still held when they come back
// and steady play rasterizes nothing; a few seconds for large ones (a backdrop, the leaves of
// a transition), which hold most of the bytes.
constexpr std::uint64_t kIdleFrames = 3600;
constexpr std::uint64_t kLargeIdleFrames = 600;
constexpr std::uint64_t kLargeBytes = 1u << 20;

bool AnyVisiblePixel(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) return true;
    bool visible = false;
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h && !visible; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(px + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != 0) {
                visible = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return visible;
}

bool EveryPixelOpaque(SDL_Surface* s) {
    if (s->format->Amask == 0) return true;
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(px + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The loader fits the file's shape into the size asked for and rounds each side up in float
// arithmetic, so a side that spans a whole number of pixels can come out a hair above it and
// gain a last row or column past the picture's own box: empty, or holding only art that spills
// over the box. Drawn scaled into its rectangle, that pixel shrinks the picture a little and
// shows as a light line at its edge, so it is cut off; a side the picture covers part of keeps
// its last pixel.
SDL_Surface* WithoutRoundingEdge(SDL_Surface* s, int w, int h, Vec2 natural) {
    if (natural.x <= 0 || natural.y <= 0 || s->format->BytesPerPixel != 4) return s;
    const float scale =
        std::min(static_cast<float>(w) / natural.x, static_cast<float>(h) / natural.y);
    // Whole pixels the picture spans, the product taken exactly, less what no alpha step shows.
    auto spanned = [scale](float side) {
        return static_cast<int>(std::ceil(static_cast<double>(side) * scale - 1.0 / 512));
    };
    const int keptW = s->w > 1 && s->w == spanned(natural.x) + 1 ? s->w - 1 : s->w;
    const int keptH = s->h > 1 && s->h == spanned(natural.y) + 1 ? s->h - 1 : s->h;
    if (keptW == s->w && keptH == s->h) return s;
    SDL_Surface* kept = SDL_CreateRGBSurfaceWithFormat(0, keptW, keptH, 32, s->format->format);
    if (kept == nullptr || SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(kept);
        return s;
    }
    const auto* from = static_cast<const std::uint8_t*>(s->pixels);
    auto* to = static_cast<std::uint8_t*>(kept->pixels);
    for (int y = 0; y < keptH; ++y)
        std::memcpy(to + y * kept->pitch, from + y * s->pitch, static_cast<std::size_t>(keptW) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return kept;
}

// Pure work on the picture's text: safe on any thread. `natural`: the file's own size in
// pixels.
SDL_Surface* RasterizeSvg(const std::string& svg, int w, int h, Vec2 natural) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    return surface ? WithoutRoundingEdge(surface, w, h, natural) : nullptr;
}

// The loader keeps the file's shape inside the size asked for, and every copy stretches it to
// the sprite's rectangle: stretched here once instead, so a copy at its own size is unscaled.
SDL_Surface* FilledTo(SDL_Surface* s, int w, int h) {
    if ((s->w == w && s->h == h) || s->format->BytesPerPixel != 4) return s;
    SDL_Surface* filled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (filled == nullptr) return s;
    if (SDL_SoftStretchLinear(s, nullptr, filled, nullptr) != 0) {
        SDL_FreeSurface(filled);
        return s;
    }
    SDL_FreeSurface(s);
    return filled;
}

Vec2 NaturalPixels(const SpriteInfo& info) {
    return info.size * SpriteLibrary::kPixelsPerUnit;
}

}  // namespace

SvgRasterCache::SvgRasterCache(SDL_Renderer* r)
    : renderer(r),
      atlas(r),
      workers(engine::HelperThreads(
          std::min<std::size_t>(7, std::max(2u, std::thread::hardware_concurrency()) - 1))) {
    asked.reserve(64);
    toStore.reserve(16);
    entries.reserve(1024);
    made.reserve(2048);
    rasterizedOnce.resize(1024, false);
    spareNodes.reserve(1024);
    missing.reserve(64);
    prefetched.reserve(64);

    // In software a copy costs its pixels, not the texture switch, and a texture of its own
    // draws the same pixels as ever.
    SDL_RendererInfo info{};
    useAtlas = r && SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

SvgRasterCache::~SvgRasterCache() {
    Clear();
}

int SvgRasterCache::SnapUp(float pixels) {
    if (pixels <= 4) return 4;
    // Four steps per octave: at most 19% larger than drawn, so it is only ever scaled down.
    // A step's own size snaps to itself (its side is rounded up from the power of two).
    float steps = std::ceil(std::log2(pixels) * 4.f - 1e-4f);
    auto side = [](float s) { return static_cast<int>(std::ceil(std::exp2(s / 4.f))); };
    if (static_cast<float>(side(steps - 1)) >= pixels) steps -= 1;
    return std::min(kMaxSide, side(steps));
}

std::uint64_t SvgRasterCache::BudgetFor(int width, int height) {
    // Sized from what one frame draws at most (measured by the window bench, the leaves'
    // transition over a run: 5.7 screens' worth at 1080 x 1920 on the accelerated renderer,
    // whose atlas pages count whole), with room for the next screen's pictures: six screens and
    // the atlas pages a small window needs all the same.
    const std::uint64_t area = static_cast<std::uint64_t>(std::max(width, 1)) *
                               static_cast<std::uint64_t>(std::max(height, 1));
    return area * 4 * 6 + (16u << 20);
}

void SvgRasterCache::SetBudget(std::uint64_t b) {
    budget = b;
    toldOverBudget = false;
    MakeRoom(0);
}

std::uint64_t SvgRasterCache::KeyOf(SpriteId sprite, float w, float h) {
    auto whole = [](float side) {
        return static_cast<std::uint64_t>(std::clamp(std::lround(side), 1L, long{kMaxSide}));
    };
    return (std::uint64_t{sprite} << 32) | (whole(w) << 16) | whole(h);
}

std::uint64_t SvgRasterCache::SizeOf(SpriteId sprite, float w, float h) {
    const std::uint64_t key = KeyOf(sprite, w, h);
    return WidthOf(key) <= kSmallSide && HeightOf(key) <= kSmallSide ? StepOf(key) : key;
}

std::uint64_t SvgRasterCache::StepOf(std::uint64_t key) {
    const auto w = static_cast<std::uint64_t>(SnapUp(static_cast<float>(WidthOf(key))));
    const auto h = static_cast<std::uint64_t>(SnapUp(static_cast<float>(HeightOf(key))));
    return (key >> 32 << 32) | (w << 16) | h;
}

void SvgRasterCache::Touch(Entry& entry) {
    if (entry.lastUsed == frame) return;
    entry.lastUsed = frame;
    if (!entry.InAtlas()) frameOwnBytes += entry.bytes;
}

const SvgRasterCache::Picture* SvgRasterCache::Find(SpriteId sprite, float w, float h) {
    auto it = entries.find(SizeOf(sprite, w, h));
    if (it == entries.end()) return nullptr;
    Touch(it->second);
    return &it->second.picture;
}

bool SvgRasterCache::Settled(std::uint64_t key) {
    for (Asked& a : asked) {
        if (a.key != key) continue;
        // A gap of two frames or more starts the count again: one frame missed is a picture
        // in motion drawn at its other whole size (or its own, held) that frame.
        if (a.last + 2 < frame) a.first = frame;
        a.last = frame;
        return frame - a.first + 1 >= kSettleFrames;
    }
    asked.push_back({key, frame, frame});
    return kSettleFrames <= 1;
}

SvgRasterCache::Entry* SvgRasterCache::StandInFor(std::uint64_t key, bool above, float reach) {
    const std::uint64_t sprite = key >> 32;
    const int w = WidthOf(key), h = HeightOf(key);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    Entry* best = nullptr;
    int bestW = 0, bestH = 0;
    bool bestAbove = false;
    for (auto& [k, e] : entries) {
        if ((k >> 32) != sprite || !e.picture.texture) continue;
        const int ew = WidthOf(k), eh = HeightOf(k);
        // Drawn into the wanted rectangle: the shape must match to within a step.
        const float ea = static_cast<float>(ew) / static_cast<float>(eh);
        if (std::abs(ea - aspect) > aspect * 0.2f) continue;
        const bool isAbove = ew >= w && eh >= h;
        if (above && (!isAbove || static_cast<float>(ew) > reach * static_cast<float>(w) ||
                      static_cast<float>(eh) > reach * static_cast<float>(h)))
            continue;
        // Below, the largest; above, the smallest; one below beats one above.
        const bool better =
            !best ||
            (isAbove == bestAbove ? (isAbove ? ew * eh < bestW * bestH : ew * eh > bestW * bestH)
                                  : !isAbove);
        if (better) {
            best = &e;
            bestW = ew;
            bestH = eh;
            bestAbove = isAbove;
        }
    }
    return best;
}

bool SvgRasterCache::HeldBelow(std::uint64_t key) const {
    const std::uint64_t sprite = key >> 32;
    for (const auto& [k, e] : entries) {
        if ((k >> 32) == sprite && WidthOf(k) <= WidthOf(key) && HeightOf(k) <= HeightOf(key))
            return true;
    }
    return false;
}

std::uint64_t SvgRasterCache::BytesOf(std::uint64_t key) {
    // The rasterizer may round a side up by a pixel.
    return static_cast<std::uint64_t>(WidthOf(key) + 1) *
           static_cast<std::uint64_t>(HeightOf(key) + 1) * 4;
}

std::uint64_t SvgRasterCache::ToMake(std::uint64_t key, std::uint64_t rest, std::uint64_t pending,
                                     Entry*& standIn) {
    standIn = nullptr;
    const bool settled = Settled(rest);
    // On the move: a size above scaled down is the same picture up to sampling; growing past
    // what is held, its step, which stands in for the sizes after it until they pass it. A
    // sprite with nothing held is made at its own size, where it most likely rests.
    if (!settled) {
        if ((standIn = StandInFor(key, true))) return 0;
        if (HeldBelow(key)) {
            key = StepOf(key);
            if (entries.count(key) != 0) return key;
        }
    }
    const std::uint64_t used = FrameBytes() + pending;
    if (budget == 0 || used + BytesOf(key) <= budget) return key;
    // A picture larger than the whole budget on its own is rasterized once it is at rest.
    if (settled && BytesOf(key) > budget) return key;
    // What this frame already shows leaves no room: a step held just above (scaled down a little
    // more than the snapping does), else another step of it, if there is one.
    if (settled && (standIn = StandInFor(key, true, 1.5f))) return 0;
    if ((standIn = StandInFor(key, false))) return 0;
    // Nothing of it held at all: a smaller step that fits what is left (drawn scaled up until
    // there is room for its own), down to a sixth of the size.
    std::uint64_t smaller = key;
    for (int i = 0; i < 8 && used + BytesOf(smaller) > budget; ++i) {
        const int w = std::max(4, SnapUp(static_cast<float>(WidthOf(smaller)) * 0.8f));
        const int h = std::max(4, SnapUp(static_cast<float>(HeightOf(smaller)) * 0.8f));
        smaller = (key >> 32 << 32) | (static_cast<std::uint64_t>(w) << 16) |
                  static_cast<std::uint64_t>(h);
    }
    return smaller;
}

const SvgRasterCache::Picture* SvgRasterCache::Get(SpriteId sprite, float w, float h, float drawnW,
                                                   float drawnH) {
    SpriteLibrary& library = Sprites();
    const SpriteInfo& info = library.Info(sprite);
    if (!info.usable) return nullptr;
    if (const Picture* held = Find(sprite, w, h)) return held;
    Entry* standIn = nullptr;
    const std::uint64_t rest =
        drawnW > 0 && drawnH > 0 ? KeyOf(sprite, drawnW, drawnH) : KeyOf(sprite, w, h);
    const std::uint64_t key = ToMake(SizeOf(sprite, w, h), rest, 0, standIn);
    if (key == 0) {
        Touch(*standIn);
        ++stoodIn;
        return &standIn->picture;
    }
    if (auto it = entries.find(key); it != entries.end()) {
        Touch(it->second);  // the smaller step, made in an earlier frame
        return &it->second.picture;
    }
    bool fromDisk = false;
    SDL_Surface* surface = Make(key, info, fromDisk);
    if (!surface) {
        library.ReportBroken(sprite, std::string("rasterizer: ") + IMG_GetError());
        return nullptr;
    }
    return Keep(key, sprite, surface, !fromDisk);
}

SDL_Surface* SvgRasterCache::Make(std::uint64_t key, const SpriteInfo& info, bool& fromDisk) {
    SDL_Surface* surface = disk.Load(info.svg, WidthOf(key), HeightOf(key));
    fromDisk = surface != nullptr;
    if (fromDisk) {
        ++loaded;
        return surface;
    }
    surface = RasterizeSvg(info.svg, WidthOf(key), HeightOf(key), NaturalPixels(info));
    if (surface) ++rasterized;
    return surface;
}

void SvgRasterCache::Prefetch(const std::vector<Wanted>& wanted) {
    SpriteLibrary& library = Sprites();
    missing.clear();
    std::uint64_t pending = 0;
    for (const Wanted& want : wanted) {
        if (!library.Info(want.sprite).usable) continue;
        std::uint64_t key = SizeOf(want.sprite, want.w, want.h);
        if (entries.count(key) != 0) continue;
        // Only what Get would rasterize too: the rest is drawn from another size.
        Entry* standIn = nullptr;
        const std::uint64_t rest = want.drawnW > 0 && want.drawnH > 0
                                       ? KeyOf(want.sprite, want.drawnW, want.drawnH)
                                       : KeyOf(want.sprite, want.w, want.h);
        key = ToMake(key, rest, pending, standIn);
        if (key == 0 || entries.count(key) != 0 ||
            std::find(missing.begin(), missing.end(), key) != missing.end())
            continue;
        // Kept from an earlier start: read here, nothing to rasterize.
        if (SDL_Surface* kept =
                disk.Load(library.Info(want.sprite).svg, WidthOf(key), HeightOf(key))) {
            ++loaded;
            Keep(key, want.sprite, kept, false);
            continue;
        }
        missing.push_back(key);
        pending += BytesOf(key);
    }
    // One alone is rasterized where it is drawn, as usual.
    if (missing.size() < 2) return;
    prefetched.assign(missing.size(), nullptr);
    struct Batch {
        SpriteLibrary& library;
        const std::vector<std::uint64_t>& keys;
        std::vector<SDL_Surface*>& surfaces;
        std::atomic<std::uint64_t> made{0};
    } batch{library, missing, prefetched};
    workers.Run(
        missing.size(),
        [](void* context, std::size_t i) {
            auto& b = *static_cast<Batch*>(context);
            const std::uint64_t key = b.keys[i];
            const auto sprite = static_cast<SpriteId>(key >> 32);
            const SpriteInfo& info = b.library.Info(sprite);
            b.surfaces[i] =
                RasterizeSvg(info.svg, WidthOf(key), HeightOf(key), NaturalPixels(info));
            if (b.surfaces[i]) b.made.fetch_add(1);
        },
        &batch, std::exchange(firstBatchWork, nullptr), firstBatchContext);
    rasterized += batch.made.load();
    // Textures are made on this thread only; one that failed is tried again, and reported,
    // where it is drawn.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (prefetched[i])
            Keep(missing[i], static_cast<SpriteId>(missing[i] >> 32), prefetched[i], true);
    }
}

const SvgRasterCache::Picture* SvgRasterCache::Keep(std::uint64_t key, SpriteId sprite,
                                                    SDL_Surface* surface, bool store) {
    surface = FilledTo(surface, WidthOf(key), HeightOf(key));
    if (store && !made.insert(key).second) ++remade;
    if (sprite >= rasterizedOnce.size()) rasterizedOnce.resize(sprite + 256, false);
    const bool first = !rasterizedOnce[sprite];
    rasterizedOnce[sprite] = true;
    if (first && !AnyVisiblePixel(surface)) {
        SDL_FreeSurface(surface);
        Sprites().ReportBroken(sprite, "nothing visible in it");
        return nullptr;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(surface->w) * surface->h * 4;
    const bool inAtlas = useAtlas && TextureAtlas::Fits(surface->w, surface->h);
    // A picture for the atlas adds about its cell to the pages, one of its own its texture.
    MakeRoom(inAtlas ? static_cast<std::uint64_t>(surface->w + 2) * (surface->h + 2) * 4 : size);
    Entry entry;
    entry.bytes = size;
    entry.lastUsed = ~std::uint64_t{0};  // touched once kept
    entry.picture.opaque = EveryPixelOpaque(surface);
    entry.picture.source = {0, 0, surface->w, surface->h};
    if (inAtlas && atlas.Place(surface, entry.slot)) {
        entry.picture.texture = entry.slot.texture;
        entry.picture.source = entry.slot.source;
        entry.picture.shared = true;
    } else {
        entry.slot = {};
        entry.picture.texture = UnevenTextureFrom(renderer, surface, useAtlas);
        if (entry.picture.texture)
            SDL_SetTextureBlendMode(entry.picture.texture, SDL_BLENDMODE_BLEND);
    }
    // Written once the frame has been shown, within a bound on what waits.
    constexpr std::uint64_t kMaxWaiting = 16u << 20;
    if (store && entry.picture.texture && disk.On() && toStoreBytes + size <= kMaxWaiting) {
        toStore.push_back({key, surface});
        toStoreBytes += size;
    } else {
        SDL_FreeSurface(surface);
    }
    if (!entry.picture.texture) return nullptr;
    if (!entry.InAtlas()) ownBytes += size;
    Entry* place = nullptr;
    if (auto held = entries.find(key); held != entries.end()) {
        held->second = entry;
        place = &held->second;
    } else if (!spareNodes.empty()) {
        auto node = std::move(spareNodes.back());
        spareNodes.pop_back();
        node.key() = key;
        node.mapped() = entry;
        place = &entries.insert(std::move(node)).position->second;
    } else {
        place = &entries.emplace(key, entry).first->second;
    }
    Entry& kept = *place;
    Touch(kept);
    // A new atlas page may have taken the pictures past the budget.
    if (kept.InAtlas()) MakeRoom(0);
    peakBytes = std::max(peakBytes, Bytes());
    return &kept.picture;
}

void SvgRasterCache::Drop(std::unordered_map<std::uint64_t, Entry>::iterator it) {
    Entry& e = it->second;
    if (e.InAtlas()) {
        atlas.Free(e.slot);
    } else {
        SDL_DestroyTexture(e.picture.texture);
        ownBytes -= e.bytes;
        if (e.lastUsed == frame) frameOwnBytes -= e.bytes;
    }
    spareNodes.push_back(entries.extract(it));
}

void SvgRasterCache::MakeRoom(std::uint64_t incoming) {
    if (budget == 0) return;
    while (Bytes() + incoming > budget && !entries.empty()) {
        // Textures of their own first: freeing a picture in the atlas gives bytes back only
        // once its page is empty.
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->second.lastUsed == frame) continue;
            if (oldest == entries.end() || it->second.InAtlas() < oldest->second.InAtlas() ||
                (it->second.InAtlas() == oldest->second.InAtlas() &&
                 it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        }
        if (oldest == entries.end()) {
            // Everything held is on screen right now: freeing any of it would only have it
            // rasterized again next frame.
            if (!toldOverBudget) {
                engine::Log("Sprite textures of one frame exceed their budget of " +
                            std::to_string(budget >> 20) + " MB");
                toldOverBudget = true;
            }
            return;
        }
        Drop(oldest);
        ++evicted;
    }
}

void SvgRasterCache::StoreSome(std::size_t count) {
    std::size_t done = 0;
    for (; done < count && done < toStore.size(); ++done) {
        const ToStore& t = toStore[done];
        const auto sprite = static_cast<SpriteId>(t.key >> 32);
        disk.Store(Sprites().Info(sprite).svg, WidthOf(t.key), HeightOf(t.key), t.surface);
        toStoreBytes -= static_cast<std::uint64_t>(t.surface->w) * t.surface->h * 4;
        SDL_FreeSurface(t.surface);
    }
    toStore.erase(toStore.begin(), toStore.begin() + static_cast<std::ptrdiff_t>(done));
}

void SvgRasterCache::EndFrame() {
    // After the frame is shown, and never after the first one, which the player waits for: a
    // few files a frame, so a burst of new pictures costs no frame much.
    if (!toStore.empty() && frame > 0) StoreSome(3);
    peakFrameBytes = std::max(peakFrameBytes, FrameBytes());
    ++frame;
    frameOwnBytes = 0;
    // Sizes not asked for in the frame just drawn start their count again.
    for (std::size_t i = 0; i < asked.size();) {
        if (asked[i].last + 2 < frame) {
            asked[i] = asked.back();
            asked.pop_back();
        } else {
            ++i;
        }
    }
    if (frame % 120 != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        const std::uint64_t idle = it->second.bytes >= kLargeBytes ? kLargeIdleFrames : kIdleFrames;
        if (frame - it->second.lastUsed > idle) {
            auto next = std::next(it);
            Drop(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void SvgRasterCache::Clear() {
    StoreSome(toStore.size());
    for (auto& [key, e] : entries) {
        if (!e.InAtlas()) SDL_DestroyTexture(e.picture.texture);
    }
    entries.clear();
    made.clear();
    atlas.Clear();
    ownBytes = 0;
    frameOwnBytes = 0;
    asked.clear();
}

}  // namespace render

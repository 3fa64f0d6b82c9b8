#include "host/render/sdl/SvgRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "host/engine/Log.h"
#include "host/render/SpriteLibrary.h"

namespace render {
namespace {

constexpr int kMaxSide = 2048;
// Frames a texture may go unused before it is freed (a few seconds at 60 fps).
constexpr std::uint64_t kIdleFrames = 600;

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

}  // namespace

SvgRasterCache::~SvgRasterCache() {
    Clear();
}

int SvgRasterCache::SnapUp(float pixels) {
    if (pixels <= 4) return 4;
    // Four steps per octave: at most 19% larger than drawn, so it is only ever scaled down.
    const float steps = std::ceil(std::log2(pixels) * 4.f - 1e-4f);
    return std::min(kMaxSide, static_cast<int>(std::ceil(std::exp2(steps / 4.f))));
}

std::uint64_t SvgRasterCache::BudgetFor(int width, int height) {
    // Three screens of pictures: the backdrop, the scene's pieces and the interface, with
    // room for a tween's steps; 24 MB at 1080 x 1920. A small window still gets room for one
    // frame of the leaves' transition, the most any frame shows.
    const std::uint64_t area = static_cast<std::uint64_t>(std::max(width, 1)) *
                               static_cast<std::uint64_t>(std::max(height, 1));
    return std::max<std::uint64_t>(area * 4 * 3, 16u << 20);
}

void SvgRasterCache::SetBudget(std::uint64_t b) {
    budget = b;
    toldOverBudget = false;
    MakeRoom(0);
}

SDL_Texture* SvgRasterCache::Get(SpriteId sprite, float w, float h) {
    SpriteLibrary& library = Sprites();
    const SpriteInfo& info = library.Info(sprite);
    if (!info.usable) return nullptr;

    const int pw = SnapUp(w), ph = SnapUp(h);
    const std::uint64_t key =
        (std::uint64_t{sprite} << 32) | (std::uint64_t(pw) << 16) | std::uint64_t(ph);
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }

    SDL_RWops* rw = SDL_RWFromConstMem(info.svg.data(), static_cast<int>(info.svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        library.ReportBroken(sprite, std::string("rasterizer: ") + IMG_GetError());
        return nullptr;
    }
    if (rasterizedOnce.insert(sprite).second && !AnyVisiblePixel(surface)) {
        SDL_FreeSurface(surface);
        library.ReportBroken(sprite, "nothing visible in it");
        return nullptr;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(surface->w) * surface->h * 4;
    MakeRoom(size);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++rasterized;
    entries.emplace(key, Entry{texture, size, frame});
    bytes += size;
    peakBytes = std::max(peakBytes, bytes);
    return texture;
}

void SvgRasterCache::Drop(std::unordered_map<std::uint64_t, Entry>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes -= it->second.bytes;
    entries.erase(it);
}

void SvgRasterCache::MakeRoom(std::uint64_t incoming) {
    if (budget == 0) return;
    while (bytes + incoming > budget && !entries.empty()) {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->second.lastUsed == frame) continue;
            if (oldest == entries.end() || it->second.lastUsed < oldest->second.lastUsed)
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

void SvgRasterCache::EndFrame() {
    ++frame;
    if (frame % 120 != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > kIdleFrames) {
            auto next = std::next(it);
            Drop(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void SvgRasterCache::Clear() {
    for (auto& [key, e] : entries) SDL_DestroyTexture(e.texture);
    entries.clear();
    bytes = 0;
}

}  // namespace render

#include "host/render/sdl/TextureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "host/engine/Log.h"
#include "host/render/sdl/UnevenTexture.h"

namespace render {
namespace {

// A cell may be this much taller than its picture: sizes snap to a few steps, so pictures of
// one step share shelves without wasting much.
bool TallEnough(int cellH, int h) {
    return cellH >= h && cellH <= h + h / 4 + 2;
}

}  // namespace

TextureAtlas::~TextureAtlas() {
    Clear();
}

bool TextureAtlas::CellIn(Page& page, int w, int h, SDL_Rect& cell) {
    auto best = page.free.end();
    for (auto it = page.free.begin(); it != page.free.end(); ++it) {
        if (it->w < w || !TallEnough(it->h, h)) continue;
        if (best == page.free.end() || it->w * it->h < best->w * best->h) best = it;
    }
    if (best != page.free.end()) {
        cell = *best;
        page.free.erase(best);
        return true;
    }
    for (Shelf& shelf : page.shelves) {
        if (TallEnough(shelf.h, h) && shelf.x + w <= kPageSide) {
            cell = {shelf.x, shelf.y, w, shelf.h};
            shelf.x += w;
            return true;
        }
    }
    if (page.top + h > kPageSide) return false;
    page.shelves.push_back({page.top, h, w});
    cell = {0, page.top, w, h};
    page.top += h;
    return true;
}

bool TextureAtlas::Place(SDL_Surface* picture, Slot& out) {
    if (!Fits(picture->w, picture->h)) return false;
    const int w = picture->w + 2, h = picture->h + 2;
    int index = -1;
    SDL_Rect cell{};
    // Pages that hold a texture first: an emptied one would need a new texture.
    for (int pass = 0; pass < 2 && index < 0; ++pass) {
        for (std::size_t i = 0; i < pages.size() && index < 0; ++i) {
            if ((pages[i].texture != nullptr) == (pass == 0) && CellIn(pages[i], w, h, cell))
                index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        pages.emplace_back();
        // Cells come and go with the pictures of a run: room for them from the start.
        pages.back().shelves.reserve(64);
        pages.back().free.reserve(256);
        index = static_cast<int>(pages.size()) - 1;
        CellIn(pages.back(), w, h, cell);
    }
    Page& chosen = pages[static_cast<std::size_t>(index)];
    if (!chosen.texture) {
        // A new page, or one whose texture went when it emptied.
        chosen.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              UnevenSide(kPageSide), UnevenSide(kPageSide));
        if (!chosen.texture) {
            engine::LogWarning(std::string("Could not make a picture page: ") + SDL_GetError());
            chosen.shelves.clear();
            chosen.free.clear();
            chosen.top = 0;
            return false;
        }
        SDL_SetTextureBlendMode(chosen.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_Surface* argb = picture->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? picture
                            : SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        pages[static_cast<std::size_t>(index)].free.push_back(cell);
        return false;
    }
    // The picture inside a border that repeats its edge pixels (corners included).
    staging.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_LockSurface(argb);
    const auto* src = static_cast<const std::uint8_t*>(argb->pixels);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, argb->h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + sy * argb->pitch);
        std::uint32_t* dst = staging.data() + static_cast<std::size_t>(y) * w;
        dst[0] = row[0];
        std::copy(row, row + argb->w, dst + 1);
        dst[w - 1] = row[argb->w - 1];
    }
    SDL_UnlockSurface(argb);
    if (argb != picture) SDL_FreeSurface(argb);
    Page& page = pages[static_cast<std::size_t>(index)];
    const SDL_Rect area{cell.x, cell.y, w, h};
    SDL_UpdateTexture(page.texture, &area, staging.data(), w * 4);
    ++page.used;
    out.texture = page.texture;
    out.page = index;
    out.cell = cell;
    out.source = {cell.x + 1, cell.y + 1, picture->w, picture->h};
    return true;
}

void TextureAtlas::Free(const Slot& slot) {
    if (slot.page < 0 || static_cast<std::size_t>(slot.page) >= pages.size()) return;
    Page& page = pages[static_cast<std::size_t>(slot.page)];
    if (--page.used > 0) {
        page.free.push_back(slot.cell);
        return;
    }
    // Empty again: the whole page is free for any sizes, and its texture goes until a picture
    // needs the page again, so an emptied page costs nothing against the pictures' budget.
    SDL_DestroyTexture(page.texture);
    page.texture = nullptr;
    page.shelves.clear();
    page.free.clear();
    page.top = 0;
    page.used = 0;
}

void TextureAtlas::Clear() {
    for (Page& p : pages)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pages.clear();
}

}  // namespace render

#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace render {

// Small pictures packed side by side into a few large textures, so that a frame drawing many
// of them keeps one texture bound instead of switching for each: on a GL driver a texture
// switch costs far more than the copy itself. Each picture sits in a cell with a border of its
// own edge pixels, so filtering at its edges reads what clamping a texture of its own would.
class TextureAtlas {
  public:
    static constexpr int kPageSide = 1024;
    // A picture with a side longer than this is kept in a texture of its own.
    static constexpr int kMaxSide = 256;

    struct Slot {
        SDL_Texture* texture = nullptr;  // the page
        SDL_Rect source{};               // the picture, inside its border
        int page = -1;
        SDL_Rect cell{};  // what the picture holds in the page, border included
    };

    explicit TextureAtlas(SDL_Renderer* renderer) : renderer(renderer) {}
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    static bool Fits(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
    // Copies the picture into a page (a new page when none has room); false when it does not
    // fit or no page could be made.
    bool Place(SDL_Surface* picture, Slot& out);
    // Gives the slot's cell back for another picture.
    void Free(const Slot& slot);
    void Clear();

    // Pages holding a texture: an emptied page gives its texture back.
    std::size_t Pages() const {
        std::size_t n = 0;
        for (const Page& p : pages) n += p.texture != nullptr;
        return n;
    }
    std::uint64_t PageBytes() const {
        return static_cast<std::uint64_t>(Pages()) * kPageSide * kPageSide * 4;
    }

  private:
    struct Shelf {
        int y = 0, h = 0, x = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::vector<Shelf> shelves;
        std::vector<SDL_Rect> free;  // cells given back
        int top = 0;                 // where the next shelf starts
        int used = 0;                // cells holding a picture
    };
    // A cell of at least w x h in page `page`; false when that page has no room.
    static bool CellIn(Page& page, int w, int h, SDL_Rect& cell);

    SDL_Renderer* renderer;
    std::vector<Page> pages;
    std::vector<std::uint32_t> staging;  // a picture with its border, reused
};

}  // namespace render

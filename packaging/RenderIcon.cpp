// Build step: draws the game's SVG icon as a square PNG with the game's own rasteriser, for the
// icon theme. Usage: leafhop_render_icon IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/render/Image.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: leafhop_render_icon IN.svg OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "leafhop_render_icon: SIZE takes 16 to 1024, not \"%s\"\n", argv[3]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Surface* rgba =
        drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (!rgba) {
        std::fprintf(stderr, "leafhop_render_icon: %s cannot be drawn (%s)\n", argv[1],
                     IMG_GetError());
        return 1;
    }
    render::Image image;
    image.Resize(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image.rgba.begin() + std::ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!render::WritePng(image, argv[2])) {
        std::fprintf(stderr, "leafhop_render_icon: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}

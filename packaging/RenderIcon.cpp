// Build step: draws the game's SVG icon as a square PNG with the game's own rasteriser (the one
// that draws its sprites), for the icon theme. Usage: leafhop_render_icon IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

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
    if (!drawn) {
        std::fprintf(stderr, "leafhop_render_icon: %s cannot be drawn (%s)\n", argv[1],
                     IMG_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(drawn, argv[2]);
    SDL_FreeSurface(drawn);
    if (saved != 0) {
        std::fprintf(stderr, "leafhop_render_icon: %s cannot be written (%s)\n", argv[2],
                     IMG_GetError());
        return 1;
    }
    return 0;
}

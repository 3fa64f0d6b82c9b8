#pragma once
// A GL driver that draws on the processor (as under a virtual display) compiles its drawing code
// anew for each kind of texture it samples, and a side that is a power of two makes a kind of its
// own (tens of milliseconds each, the first time). Textures for a GL driver are therefore made
// with no side a power of two: such a side gets one transparent pixel more, past the part drawn.

#include <SDL.h>

namespace render {

inline bool PowerOfTwo(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

// The texture side that holds `side` pixels without being a power of two.
inline int UnevenSide(int side) {
    return PowerOfTwo(side) ? side + 1 : side;
}

// The surface as a texture, its pixels at the top left and its sides made uneven (when
// `uneven`); the caller keeps the surface. Null when SDL cannot make it.
inline SDL_Texture* UnevenTextureFrom(SDL_Renderer* renderer, SDL_Surface* surface, bool uneven) {
    const int w = UnevenSide(surface->w), h = UnevenSide(surface->h);
    if (!uneven || (w == surface->w && h == surface->h))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, 0, 0, 0, 0));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, padded, nullptr);
    SDL_SetSurfaceBlendMode(surface, mode);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, padded);
    SDL_FreeSurface(padded);
    return texture;
}

}  // namespace render

// The least a page built like the game's can do before its first picture: SDL opens the same
// canvas with the same window and renderer, clears it and presents once. What the game's first
// frame is measured against (tests/web/figures.mjs).
#include <SDL.h>
#include <emscripten.h>

// clang-format off
EM_JS(void, TellPageFirstFrame, (), {
    Module["firstFrameAt"] = performance.now();
});
// clang-format on

int main() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Leafhop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0x1d, 0x3b, 0x24, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    TellPageFirstFrame();
    return 0;
}

#pragma once

// Writes down one frame's calls into SDL's renderer (clears, rectangles, triangles, texture
// copies, with the viewport, clip, blending and modulation each was made with) and the pixels of
// every texture they drew from, into a folder a bare SDL program can replay them from: what the
// drawing alone costs, without the game. Off unless a frame is asked for; the draw path then
// pays one test of a pointer a call.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

class DrawRecorder {
  public:
    // The recorder of the frame being drawn, or null (every frame but a recorded one).
    static DrawRecorder* Active() { return active; }

    DrawRecorder(SDL_Renderer* renderer, std::string folder);
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    void Start(int outputW, int outputH) {
        width = outputW;
        height = outputH;
        active = this;
    }
    void Stop() { active = nullptr; }
    // Writes the calls and the textures; false with `error` set when the folder cannot take them.
    bool Write(std::string& error);

    void Clear();
    void FillRects(const SDL_Rect* rects, int count);
    void Geometry(const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
    // `source` null: the whole texture. SDL_RenderCopyF, and SDL_RenderCopyExF (`centre` null:
    // the middle of the target): they fill pixels by different paths.
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target) {
        Record(false, texture, source, target, 0, nullptr, SDL_FLIP_NONE);
    }
    void CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, double angle,
                const SDL_FPoint* centre, SDL_RendererFlip flip) {
        Record(true, texture, source, target, angle, centre, flip);
    }

  private:
    struct Picture {
        int width = 0, height = 0;
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;  // the texture's own: blending paths differ
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        std::vector<std::uint32_t> pixels;  // ARGB8888
    };
    // The recorded picture `texture` holds now: the last one, unless what this copy reads of
    // it has changed since (a page that took a new picture mid-frame).
    int PictureOf(SDL_Texture* texture, const SDL_Rect& source);
    // The pixels of `area` of the texture, as they are now.
    bool ReadPixels(SDL_Texture* texture, const SDL_Rect& area, std::vector<std::uint32_t>& out);
    void Record(bool ex, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);
    // The renderer's viewport and clip, as a line when they changed.
    void State();

    static inline DrawRecorder* active = nullptr;

    SDL_Renderer* renderer;
    std::string folder;
    int width = 0, height = 0;
    std::string calls;  // the recording's text, a call a line
    std::vector<Picture> pictures;
    std::unordered_map<SDL_Texture*, int> latest;
    SDL_Rect lastViewport{-1, -1, -1, -1};
    SDL_Rect lastClip{-1, -1, -1, -1};
    bool lastClipping = false;
    bool stateWritten = false;
};

}  // namespace render

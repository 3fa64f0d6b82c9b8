#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/render/Renderer.h"
#include "host/render/sdl/SvgRasterCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace text {
class SdlTextRenderer;
}

namespace render {

class DrawRecorder;

// Draws through an SDL renderer, straight into the window inside the play area's viewport. A
// frame asked for at another size (DrawNextFrameAt) is drawn into a texture of that size
// instead and shown scaled; a capture reads that texture, or else the window, which the
// software renderer leaves as the last frame drew it (an accelerated one must ask first).
class SdlRenderer final : public Renderer {
  public:
    // `text` may be null: labels are then not drawn.
    SdlRenderer(SDL_Renderer* renderer, text::SdlTextRenderer* text);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    std::string_view Name() const override { return "sdl"; }
    PixelRect PlayArea() const override { return {0, 0, area.w, area.h}; }
    // Where the play area sits in the output, in output pixels.
    PixelRect AreaInOutput() const { return area; }
    // The next frame's play area is drawn at this size (shown scaled into the window as
    // usual), so a capture right after it has that size whatever the window's.
    void DrawNextFrameAt(int width, int height) {
        nextFrameW = width;
        nextFrameH = height;
    }
    // Re-reads the output size (after a resize or a change of display scale).
    void UpdateOutputSize();

    void BeginFrame(const FrameView& view) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    bool Capture(Image& out) override;
    bool SaveScreenshot(const std::string& path) override;

    // Runs once with the next frame drawn, just before it is shown.
    void BeforeNextPresent(std::function<void()> work) { beforePresent = std::move(work); }

    SvgRasterCache& Rasters() { return rasters; }
    // Draw calls the last frame made of its pictures, shapes and labels: a run of draws from one
    // texture with no change of clipping between them is one. A GL driver's cost per frame goes
    // with this count (and steps up past about twenty), far more than with the draws in a run.
    int DrawCalls() const { return lastDrawCalls; }
    // Pictures the last frame drew from a raster clearly smaller than drawn (blurred: a stand-in
    // while a size settles, or while a frame has no room for its own step).
    int BlownUp() const { return lastBlownUp; }
    // Writes the next frame drawn into the window, call by call with the pictures it drew from,
    // into `folder` (see DrawRecorder).
    void RecordNextFrame(std::string folder);
    // Frames recorded so far.
    int FramesRecorded() const { return framesRecorded; }
    // Pictures the last frame copied scaled: drawn from another size than their own.
    int Scaled() const { return lastScaled; }
    // Forget every texture made from sprites and labels.
    void ClearCaches();

  private:
    bool EnsureTarget();
    // The window's clear and letterbox bars, left for the first item drawn: `covered` when that
    // item is a picture that hides the whole play area, which then needs no clear.
    void ClearWindow(bool covered);
    void DrawSprite(const SpriteItem& s, const ViewTransform& t, Space space);
    // The sprite's drawn size in pixels; false when it shows nothing (too small, transparent,
    // off the play area).
    bool PixelSize(const SpriteItem& s, const ViewTransform& t, Space space, float& w,
                   float& h) const;
    // The rectangle the sprite at `at`, w x h pixels, is copied into: whole pixels unless it
    // is rotated.
    SDL_FRect CopyRect(const SpriteItem& s, Vec2 at, float w, float h) const;
    // Rasterizes the new pictures of the list's sprites from entry `from` on, together.
    void PrefetchFrom(const DrawList& list, std::size_t from);
    void DrawPlaceholder(Vec2 centre, Vec2 size, float rotation, const Color& tint);
    void DrawShape(const ShapeItem& s, const ViewTransform& t);
    void DrawLabel(const LabelItem& l, const ViewTransform& t);
    void DrawParticles(const DrawList& list, const ParticleBatch& b, const ViewTransform& t);
    void Quad(Vec2 centre, Vec2 halfX, Vec2 halfY, const Color& c);
    void FlushGeometry();
    static void PrepareDriver(void* self);
    // Notes a draw from `texture` (null: untextured), counting it as a new call unless it
    // carries on the run before it.
    void CountDraw(const SDL_Texture* texture);
    // Sets the SDL clip rectangle for the next item; false when the item's clip shows nothing.
    bool ApplyClip(const Clip& clip, const ViewTransform& t, Space space);

    Vec2 ToPixel(Vec2 p, Space space, const ViewTransform& t) const;
    float Scale(Space space, const ViewTransform& t) const;

    SDL_Renderer* renderer;
    text::SdlTextRenderer* text;
    SvgRasterCache rasters;
    SDL_Texture* target = nullptr;
    SDL_Texture* plain = nullptr;  // white: plain shapes on a GL driver
    PixelRect area;
    PixelRect drawn;  // the frame texture's size: the play area, or a capture's
    int nextFrameW = 0;
    int nextFrameH = 0;
    int outputW = 0;
    int outputH = 0;
    float lastPixelsPerUnit = 0;
    FrameView view;
    ViewTransform transform;
    bool inFrame = false;
    bool toTarget = false;      // this frame goes into `target`
    bool lastToTarget = false;  // the last frame shown went there
    bool lastDrawn = false;
    bool software = false;
    bool clipping = false;
    bool clearPending = false;  // the window frame's clear waits for its first item
    bool clipChanged = false;   // since the last draw
    const SDL_Texture* runTexture = nullptr;
    int drawCalls = 0;
    int lastDrawCalls = 0;
    int blownUp = 0;
    int lastBlownUp = 0;
    int scaled = 0;
    int lastScaled = 0;
    PixelRect clipRect;
    const DrawList* submitting = nullptr;  // the list being drawn, at entry submitAt
    std::size_t submitAt = 0;
    bool prefetched = false;
    std::vector<SvgRasterCache::Wanted> wanted;
    std::vector<SDL_Vertex> vertices;  // untextured triangles, drawn in one call
    std::vector<int> indices;
    std::function<void()> beforePresent;
    std::string recordTo;
    std::unique_ptr<DrawRecorder> recorder;
    int framesRecorded = 0;
};

}  // namespace render

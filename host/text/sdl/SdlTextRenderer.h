#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/render/DrawList.h"
#include "host/text/TextCache.h"
#include "host/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace text {

// A label drawn once into a texture, kept while its text, size and colour stay the same.
struct LabelTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;

    LabelTexture() = default;
    LabelTexture(SDL_Texture* t, int w, int h) : texture(t), width(w), height(h) {}
    LabelTexture(LabelTexture&& o) noexcept;
    LabelTexture& operator=(LabelTexture&& o) noexcept;
    ~LabelTexture();
};

// Labels through SDL2_ttf. One font file, opened once per pixel size in use. Alpha is applied
// when drawing, so a fading label is not rendered again.
class SdlTextRenderer {
  public:
    // `fontSetting` overrides the font file; a font that cannot be opened is one log line and
    // the default font is used instead. `found`: what FindLabelFont(fontSetting) gave, when it
    // was looked up beforehand (on another thread, while the window opened).
    SdlTextRenderer(SDL_Renderer* renderer, const std::string& fontSetting = {},
                    const std::string* found = nullptr);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    bool HasFont() const { return !fontBytes.empty(); }
    const std::string& FontPath() const { return fontPath; }

    // Draws the label with its box centred on `centre` (pixels of the current target);
    // `pixelsPerUnit` converts the label's units to pixels. The texture it was drawn from, or
    // null when nothing was drawn.
    SDL_Texture* Draw(const render::LabelItem& label, render::Vec2 centre, float pixelsPerUnit);

    // Size in pixels the label would take, without drawing it.
    render::Vec2 Measure(const render::LabelItem& label, float pixelsPerUnit);

    TextCache<LabelTexture>& Cache() { return cache; }
    // Drops every cached texture, e.g. when the renderer's textures are lost.
    void Clear() { cache.Clear(); }

  private:
    class FontMeasure;
    _TTF_Font* FontAt(int pixelSize);
    LabelTexture Render(const TextKeyView& key);
    bool LoadFont(const std::string& path);

    SDL_Renderer* renderer;
    std::string fontPath;
    std::vector<unsigned char> fontBytes;
    std::map<int, _TTF_Font*> fonts;
    TextCache<LabelTexture> cache;
    std::vector<LineSpan> lines;
    std::string scratch;
    bool ttfReady = false;
};

}  // namespace text

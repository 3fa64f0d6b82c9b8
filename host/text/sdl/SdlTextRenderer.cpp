/*
 * Draws text labels with SDL_ttf, rendering each distinct look once into a texture and drawing it
 * from the cache after that. Draw reduces a label to a key; on a miss, Render breaks the text into
 * lines, blits them onto one surface and uploads that as a texture. The constructor picks a font
 * file and keeps its bytes in memory, and FontAt opens a font over them for each pixel size asked
 * for. Render and Measure both overwrite the members `scratch` and `lines`, so two of these calls
 * must not run at the same time.
 */
#include "host/text/sdl/SdlTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "host/engine/Log.h"
#include "host/render/sdl/DrawRecorder.h"
#include "host/render/sdl/UnevenTexture.h"
#include "host/storage/ContentFile.h"
#include "host/text/FontLocator.h"
#include "host/text/sdl/SystemFont.h"

namespace text {

// Leaves the source's texture null, so that only one of the two objects destroys it.
LabelTexture::LabelTexture(LabelTexture&& o) noexcept
    : texture(std::exchange(o.texture, nullptr)), width(o.width), height(o.height) {}

// Frees the texture held so far before taking the new one. The cache relies on this: a miss
// assigns over the evicted entry, and Clear assigns an empty value.
LabelTexture& LabelTexture::operator=(LabelTexture&& o) noexcept {
    if (this != &o) {
        if (texture) SDL_DestroyTexture(texture);
        texture = std::exchange(o.texture, nullptr);
        width = o.width;
        height = o.height;
    }
    return *this;
}

LabelTexture::~LabelTexture() {
    if (texture) SDL_DestroyTexture(texture);
}

// Borrows both the font and the scratch string, so a run passed to Width must not point into that
// string. A run that SDL_ttf cannot measure counts as zero wide.
class SdlTextRenderer::FontMeasure final : public Measure {
  public:
    FontMeasure(TTF_Font* f, std::string& s) : font(f), scratch(s) {}
    float Width(std::string_view run) const override {
        if (run.empty()) return 0;
        scratch.assign(run);  // SDL_ttf wants a terminated string
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }

  private:
    TTF_Font* font;
    std::string& scratch;
};

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* r, const std::string& fontSetting,
                                 const std::string* found)
    : renderer(r) {
    // `ttfReady` is set only if the library was started here, so the destructor leaves it running
    // when someone else started it.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            engine::LogWarning(std::string("Text could not start (") + TTF_GetError() +
                               "); labels are not drawn");
            return;
        }
        ttfReady = true;
    }
    // A non-null `found` replaces the search, even when it is empty, which means going without a
    // font.
    const std::string chosen = found ? *found : FindLabelFont(fontSetting);
    if (chosen.empty() || LoadFont(chosen)) return;
    // The file exists but is no font: fall back to the default one.
    FontSources fallback;
    fallback.systemMatch = SystemFontMatch();
    // Turns down the path that has just failed and accepts any other file that can be opened.
    fallback.readable = [&chosen](const std::string& p) {
        return p != chosen && static_cast<bool>(std::ifstream(p, std::ios::binary));
    };
    const std::string other = ChooseFont(fallback);
    engine::LogWarning("Font could not be opened: " + chosen + "; using " +
                       (other.empty() ? std::string("no font") : other));
    if (!other.empty()) LoadFont(other);
}

SdlTextRenderer::~SdlTextRenderer() {
    // Order matters: the textures go while the renderer they belong to still exists, then the
    // fonts are closed while their bytes and the library are still there, and the library stops
    // last.
    cache.Clear();
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

bool SdlTextRenderer::LoadFont(const std::string& path) {
    storage::ReadResult file = storage::ReadFileLimited(path, storage::kFontFileLimit);
    if (file.status == storage::ReadStatus::TooLarge) {
        engine::LogWarning("Font file " + path + " is larger than " +
                           std::to_string(storage::kFontFileLimit) + " bytes; not read");
        return false;
    }
    std::vector<unsigned char> bytes = std::move(file.bytes);
    if (bytes.empty()) return false;
    // A trial open at an arbitrary size shows whether the bytes are a font. The members change
    // only after it succeeds, so a failed load leaves them as they were.
    TTF_Font* probe =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, 16);
    if (!probe) return false;
    TTF_CloseFont(probe);
    fontBytes = std::move(bytes);
    fontPath = path;
    return true;
}

// SDL_RWFromConstMem does not copy, and SDL_ttf goes on reading from the stream as glyphs are
// needed, so `fontBytes` must stay unchanged while a font is open. Sizes are clamped first: 3
// opens the font for 4, and 600 the one for 512.
TTF_Font* SdlTextRenderer::FontAt(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto it = fonts.find(pixelSize); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontRW(
        SDL_RWFromConstMem(fontBytes.data(), static_cast<int>(fontBytes.size())), 1, pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A null font is stored too, so a size that failed is not opened again on each call.
    fonts.emplace(pixelSize, font);
    return font;
}

// An empty result is cached like any other, so a key that fails is not retried until its entry is
// evicted or the cache cleared.
LabelTexture SdlTextRenderer::Render(const TextKeyView& key) {
    TTF_Font* font = FontAt(key.pixelSize);
    if (!font) return {};
    FontMeasure measure(font, scratch);
    BreakLines(key.text, key.wrapWidth > 0, static_cast<float>(key.wrapWidth), measure, lines);
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    // Starts at 1 so that text with no visible width, such as a lone line break, still gets a
    // valid surface.
    float widest = 1;
    for (const LineSpan& l : lines) widest = std::max(widest, l.width);
    const int w = static_cast<int>(std::ceil(widest));
    const int h = lineSkip * static_cast<int>(lines.size());

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return {};
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    // The key holds red in its top byte: 0xff8000ff gives 255, 128, 0. Alpha is fixed at 255 here
    // because Draw applies the label's own.
    const SDL_Color colour{static_cast<Uint8>(key.rgba >> 24), static_cast<Uint8>(key.rgba >> 16),
                           static_cast<Uint8>(key.rgba >> 8), 255};
    const auto align = static_cast<render::HAlign>(key.align);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineSpan& l = lines[i];
        if (l.end == l.begin) continue;
        scratch.assign(key.text.substr(l.begin, l.end - l.begin));
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, scratch.c_str(), colour);
        if (!line) continue;
        // Copies the glyph pixels with their alpha as they are. Blending them onto the transparent
        // black block would darken the edges, and alpha would be applied again when the texture is
        // drawn.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_Rect at{static_cast<int>(std::lround(AlignLine(align, static_cast<float>(w), l.width))),
                    static_cast<int>(i) * lineSkip, line->w, line->h};
        SDL_BlitSurface(line, nullptr, block, &at);
        SDL_FreeSurface(line);
    }
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = render::UnevenTextureFrom(renderer, block, !software);
    SDL_FreeSurface(block);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, w, h};
}

namespace {

// The key's text is a view of the label's, so the label must outlive it. Scale and vertical
// alignment are left out, as Draw applies them to the finished texture; animating them or alpha
// causes no new rendering.
TextKeyView KeyOf(const render::LabelItem& label, float pixelsPerUnit) {
    TextKeyView key;
    key.text = label.text;
    key.pixelSize = static_cast<int>(std::lround(label.fontSize * pixelsPerUnit));
    // Alpha stays out of the key: it is applied when drawing.
    key.rgba = (label.color.Rgba8() & 0xffffff00u) | 0xffu;
    // At least 1 when wrapping, because 0 stands for no wrapping: a box that rounds to 0 pixels
    // would otherwise stay on one line.
    key.wrapWidth =
        label.wrap ? std::max(1, static_cast<int>(std::lround(label.box.x * pixelsPerUnit))) : 0;
    key.align = static_cast<std::uint8_t>(label.align);
    return key;
}

}  // namespace

// Returns the texture drawn, or null if nothing was. The cache still owns it, and a later Draw may
// evict and destroy it.
SDL_Texture* SdlTextRenderer::Draw(const render::LabelItem& label, render::Vec2 centre,
                                   float pixelsPerUnit) {
    if (!HasFont() || label.text.empty() || label.color.a <= 0 || label.scale <= 0) return nullptr;
    const TextKeyView key = KeyOf(label, pixelsPerUnit);
    if (key.pixelSize < 2) return nullptr;
    LabelTexture& drawn = cache.Get(key, [this](const TextKeyView& k) { return Render(k); });
    if (!drawn.texture) return nullptr;

    const float w = static_cast<float>(drawn.width) * label.scale;
    const float h = static_cast<float>(drawn.height) * label.scale;
    const float boxW = label.box.x * pixelsPerUnit * label.scale;
    const float boxH = label.box.y * pixelsPerUnit * label.scale;
    // The box is centred on `centre` and the text aligned inside it: with centre.x 100, a box 80
    // wide and centred text 40 wide, the left edge is 100 - 40 + 20 = 80.
    const SDL_FRect dst{centre.x - boxW * 0.5f + AlignLine(label.align, boxW, w),
                        centre.y - boxH * 0.5f + AlignBlock(label.valign, boxH, h), w, h};
    // Set on each draw, since labels that differ only in alpha share one texture.
    SDL_SetTextureAlphaMod(drawn.texture,
                           static_cast<Uint8>(render::Color::Channel8(label.color.a)));
    const SDL_Rect source{0, 0, drawn.width, drawn.height};
    if (render::DrawRecorder* r = render::DrawRecorder::Active())
        r->Copy(drawn.texture, &source, dst);
    SDL_RenderCopyF(renderer, drawn.texture, &source, &dst);
    return drawn.texture;
}

// Gives the size in pixels after scaling, using the same key and line breaks as Draw but without
// rendering or touching the cache. Three lines with a line skip of 20 at scale 0.5 are 30 high.
render::Vec2 SdlTextRenderer::Measure(const render::LabelItem& label, float pixelsPerUnit) {
    if (!HasFont() || label.text.empty()) return {};
    const TextKeyView key = KeyOf(label, pixelsPerUnit);
    TTF_Font* font = FontAt(key.pixelSize);
    if (!font) return {};
    FontMeasure measure(font, scratch);
    BreakLines(key.text, key.wrapWidth > 0, static_cast<float>(key.wrapWidth), measure, lines);
    float widest = 0;
    for (const LineSpan& l : lines) widest = std::max(widest, l.width);
    return {
        widest * label.scale,
        static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size())) * label.scale};
}

}  // namespace text

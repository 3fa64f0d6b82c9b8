#include "host/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/engine/Log.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/DrawRecorder.h"
#include "host/text/sdl/SdlTextRenderer.h"

namespace render {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

SDL_Color ToSdl(const Color& c) {
    const std::uint32_t v = c.Rgba8();
    return {static_cast<Uint8>(v >> 24), static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8),
            static_cast<Uint8>(v)};
}

// Unit axes of a rotation in pixel space (y down): counter-clockwise in the world.
void Axes(float degrees, Vec2& x, Vec2& y) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    x = {c, -s};
    y = {-s, -c};  // world up is pixel -y
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, text::SdlTextRenderer* t)
    : renderer(r), text(t), rasters(r) {
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (!software) {
        // Plain shapes are drawn from a white texture on a GL driver: the same drawing state as
        // the pictures, so the first frame compiles one state fewer (a software GL driver takes
        // tens of milliseconds for each). Three pixels a side, as no side of a texture for the
        // driver is a power of two.
        plain =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3);
        const std::uint32_t white[9] = {0xffffffffu, 0xffffffffu, 0xffffffffu,
                                        0xffffffffu, 0xffffffffu, 0xffffffffu,
                                        0xffffffffu, 0xffffffffu, 0xffffffffu};
        if (plain && SDL_UpdateTexture(plain, nullptr, white, 12) == 0) {
            SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
            rasters.AlongsideFirstBatch(&SdlRenderer::PrepareDriver, this);
        } else if (plain) {
            SDL_DestroyTexture(plain);
            plain = nullptr;
        }
    }
    UpdateOutputSize();
    // Room for a busy frame's shapes and particles from the start: a burst bigger than any
    // before must not be what makes the buffers grow.
    vertices.reserve(8192);
    indices.reserve(12288);
}

void SdlRenderer::RecordNextFrame(std::string folder) {
    recordTo = std::move(folder);
}

SdlRenderer::~SdlRenderer() {
    rasters.Clear();
    if (target) SDL_DestroyTexture(target);
    if (plain) SDL_DestroyTexture(plain);
}

void SdlRenderer::UpdateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    if (w == outputW && h == outputH) return;
    outputW = w;
    outputH = h;
    area = FitPlayArea(w, h);
    // A new window scale: every sprite is rasterized again at its new size, within a budget
    // that follows the window's area.
    rasters.Clear();
    rasters.SetBudget(SvgRasterCache::BudgetFor(area.w, area.h));
    if (text) text->Clear();
}

bool SdlRenderer::EnsureTarget() {
    if (drawn.w <= 0 || drawn.h <= 0) return false;
    if (target) {
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        if (w == drawn.w && h == drawn.h) return true;
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               drawn.w, drawn.h);
    if (!target) {
        engine::LogError(std::string("Could not make the frame texture: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderer::ClearCaches() {
    rasters.Clear();
    if (text) text->Clear();
}

void SdlRenderer::BeginFrame(const FrameView& v) {
    UpdateOutputSize();
    drawn = area;
    // A frame asked for at another size goes into a texture of that size, shown scaled; every
    // other frame is drawn straight into the window, inside the play area's viewport.
    toTarget = nextFrameW > 0 && nextFrameH > 0;
    if (toTarget) {
        drawn.w = nextFrameW;
        drawn.h = nextFrameH;
        nextFrameW = nextFrameH = 0;
    } else if (target) {
        // The texture of an asked-for frame is not kept once it has been read.
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    view = v;
    transform = ViewTransform(view, drawn.w, drawn.h);
    inFrame = drawn.w > 0 && drawn.h > 0 && (!toTarget || EnsureTarget());
    // A frame asked for at another size is no frame of the window: the next one is recorded.
    if (!recordTo.empty() && inFrame && !toTarget) {
        recorder = std::make_unique<DrawRecorder>(renderer, std::exchange(recordTo, {}));
        recorder->Start(outputW, outputH);
    }
    drawCalls = 0;
    blownUp = 0;
    scaled = 0;
    clipChanged = true;
    if (!inFrame) return;
    const SDL_Color c = ToSdl(view.clearColor);
    if (toTarget) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer);
        return;
    }
    // The clear waits for the first item: a picture that covers the play area opaquely leaves
    // nothing of it to be seen, and clearing first would fill every pixel twice.
    clearPending = true;
    const SDL_Rect viewport{area.x, area.y, area.w, area.h};
    SDL_RenderSetViewport(renderer, &viewport);
}

void SdlRenderer::ClearWindow(bool covered) {
    if (!clearPending) return;
    clearPending = false;
    FlushGeometry();
    // One clear: the play area's colour over the whole window, then the letterbox bars (if
    // any) in black.
    SDL_RenderSetViewport(renderer, nullptr);
    if (!covered || area.x > 0 || area.y > 0) {
        const SDL_Color c = ToSdl(view.clearColor);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        if (DrawRecorder* r = DrawRecorder::Active()) r->Clear();
        SDL_RenderClear(renderer);
    }
    SDL_Rect bars[2];
    int count = 0;
    if (area.x > 0) {
        bars[count++] = {0, 0, area.x, outputH};
        bars[count++] = {area.x + area.w, 0, outputW - area.x - area.w, outputH};
    } else if (area.y > 0) {
        bars[count++] = {0, 0, outputW, area.y};
        bars[count++] = {0, area.y + area.h, outputW, outputH - area.y - area.h};
    }
    if (count > 0 && plain) {
        for (int i = 0; i < count; ++i) {
            const SDL_Rect& b = bars[i];
            const Vec2 half{static_cast<float>(b.w) * 0.5f, static_cast<float>(b.h) * 0.5f};
            Quad({static_cast<float>(b.x) + half.x, static_cast<float>(b.y) + half.y}, {half.x, 0},
                 {0, half.y}, Color::Hex(0x000000, 1.f));
        }
        FlushGeometry();
    } else if (count > 0) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (DrawRecorder* r = DrawRecorder::Active()) r->FillRects(bars, count);
        SDL_RenderFillRects(renderer, bars, count);
    }
    const SDL_Rect viewport{area.x, area.y, area.w, area.h};
    SDL_RenderSetViewport(renderer, &viewport);
}

Vec2 SdlRenderer::ToPixel(Vec2 p, Space space, const ViewTransform& t) const {
    return space == Space::World ? t.WorldToPixel(p) : t.CanvasToPixel(p);
}

float SdlRenderer::Scale(Space space, const ViewTransform& t) const {
    return space == Space::World ? t.PixelsPerUnit() : t.PixelsPerCanvasUnit();
}

bool SdlRenderer::ApplyClip(const Clip& clip, const ViewTransform& t, Space space) {
    if (!clip.enabled) {
        if (clipping) {
            FlushGeometry();
            SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
            clipChanged = true;
        }
        return true;
    }
    const Vec2 a = ToPixel(clip.min, space, t), b = ToPixel(clip.max, space, t);
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    const int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    const int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    // SDL treats an empty clip rectangle as no clip at all: the item shows nothing instead.
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (clipping && r.x == clipRect.x && r.y == clipRect.y && r.w == clipRect.w &&
        r.h == clipRect.h) {
        return true;
    }
    FlushGeometry();  // batched triangles belong to the previous clip
    SDL_RenderSetClipRect(renderer, &r);
    clipChanged = true;
    clipRect = {r.x, r.y, r.w, r.h};
    clipping = true;
    return true;
}

void SdlRenderer::Submit(const DrawList& list) {
    if (!inFrame) return;
    submitting = &list;
    prefetched = false;
    submitAt = 0;
    for (const DrawEntry& e : list.Ordered()) {
        const Clip& clip = list.ClipOf(e);
        // Only an unclipped picture may cover the play area (DrawSprite decides).
        if (clearPending && (e.kind != ItemKind::Sprite || clip.enabled)) ClearWindow(false);
        if (!ApplyClip(clip, transform, list.LayeringOf(e).space)) continue;
        switch (e.kind) {
            case ItemKind::Sprite: {
                const SpriteItem& s = list.Sprites()[e.index];
                DrawSprite(s, transform, s.layering.space);
                break;
            }
            case ItemKind::Shape:
                DrawShape(list.Shapes()[e.index], transform);
                break;
            case ItemKind::Label:
                DrawLabel(list.Labels()[e.index], transform);
                break;
            case ItemKind::Particles:
                DrawParticles(list, list.Batches()[e.index], transform);
                break;
        }
        ++submitAt;
    }
    submitting = nullptr;
    ApplyClip(Clip{}, transform, Space::Screen);
    FlushGeometry();
}

void SdlRenderer::EndFrame() {
    if (inFrame) ClearWindow(false);  // nothing was drawn over it
    FlushGeometry();
    if (toTarget) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (target) {
            const SDL_Rect dst{area.x, area.y, area.w, area.h};
            SDL_RenderCopy(renderer, target, nullptr, &dst);
        }
    }
    if (beforePresent) std::exchange(beforePresent, {})();
    SDL_RenderPresent(renderer);
    if (recorder) {
        recorder->Stop();
        std::string error;
        if (recorder->Write(error)) {
            ++framesRecorded;
        } else {
            engine::LogWarning("The frame's draw calls were not recorded: " + error);
        }
        recorder.reset();
    }
    lastDrawCalls = drawCalls;
    lastBlownUp = blownUp;
    lastScaled = scaled;
    rasters.EndFrame();
    lastToTarget = toTarget;
    lastDrawn = inFrame;
    inFrame = false;
}

bool SdlRenderer::Capture(Image& out) {
    if (!lastDrawn) return false;
    out.Resize(drawn.w, drawn.h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    int rc = 0;
    if (lastToTarget && target) {
        SDL_SetRenderTarget(renderer, target);
        rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                  drawn.w * 4);
        SDL_SetRenderTarget(renderer, previous);
    } else if (!software) {
        // After a swap the back buffer holds nothing certain: a frame to be read back on an
        // accelerated renderer is asked for first (DrawNextFrameAt) and drawn into a texture.
        engine::Log("Screen capture failed: the frame was not asked for before it was drawn");
        return false;
    } else {
        // Straight from the window, which keeps the last frame's pixels after it was shown.
        const SDL_Rect r{area.x, area.y, drawn.w, drawn.h};
        rc = SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                                  drawn.w * 4);
    }
    if (rc != 0) {
        engine::LogWarning(std::string("Screen capture failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    Image image;
    if (!Capture(image)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void SdlRenderer::Quad(Vec2 c, Vec2 hx, Vec2 hy, const Color& colour) {
    const SDL_Color col = ToSdl(colour);
    if (col.a == 0) return;
    const int base = static_cast<int>(vertices.size());
    const Vec2 corners[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
    for (const Vec2& p : corners) vertices.push_back({{p.x, p.y}, col, {0, 0}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void SdlRenderer::CountDraw(const SDL_Texture* texture) {
    if (clipChanged || drawCalls == 0 || texture != runTexture) ++drawCalls;
    runTexture = texture;
    clipChanged = false;
}

void SdlRenderer::PrepareDriver(void* self) {
    // An invisible copy, sent at once: a GL driver drawing on the processor compiles its code
    // for pictures now, while the helpers rasterize the first frame's, instead of after them.
    auto& r = *static_cast<SdlRenderer*>(self);
    r.FlushGeometry();
    SDL_SetTextureAlphaMod(r.plain, 0);
    const SDL_Rect corner{0, 0, 1, 1};
    SDL_RenderCopy(r.renderer, r.plain, nullptr, &corner);
    SDL_RenderFlush(r.renderer);
    SDL_SetTextureAlphaMod(r.plain, 255);
}

void SdlRenderer::FlushGeometry() {
    if (vertices.empty()) return;
    CountDraw(plain);
    // Recorded untextured: a white texture times the vertices' colours is their colours.
    if (DrawRecorder* r = DrawRecorder::Active())
        r->Geometry(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                    static_cast<int>(indices.size()));
    SDL_RenderGeometry(renderer, plain, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    vertices.clear();
    indices.clear();
}

void SdlRenderer::DrawPlaceholder(Vec2 centre, Vec2 size, float rotation, const Color& tint) {
    // Magenta and near-black squares: impossible to mistake for art.
    Vec2 ax, ay;
    Axes(rotation, ax, ay);
    const Vec2 qx = ax * (size.x * 0.25f), qy = ay * (size.y * 0.25f);
    const Color magenta = Color::Hex(0xff00ff, tint.a), dark = Color::Hex(0x1a1a1a, tint.a);
    Quad(centre - qx - qy, qx, qy, dark);
    Quad(centre + qx - qy, qx, qy, magenta);
    Quad(centre - qx + qy, qx, qy, magenta);
    Quad(centre + qx + qy, qx, qy, dark);
}

bool SdlRenderer::PixelSize(const SpriteItem& s, const ViewTransform& t, Space space, float& w,
                            float& h) const {
    const float ppu = Scale(space, t);
    w = std::abs(s.size.x * s.scale.x) * ppu;
    h = std::abs(s.size.y * s.scale.y) * ppu;
    if (w < 0.5f || h < 0.5f || s.tint.a * s.alpha <= 0) return false;
    // Off the play area entirely (whatever the rotation): nothing to draw.
    const Vec2 at = ToPixel(s.position, space, t);
    const float reach = w + h;
    return !(at.x + reach < 0 || at.y + reach < 0 || at.x - reach > static_cast<float>(drawn.w) ||
             at.y - reach > static_cast<float>(drawn.h));
}

SDL_FRect SdlRenderer::CopyRect(const SpriteItem& s, Vec2 at, float w, float h) const {
    const bool flipX = s.scale.x < 0, flipY = s.scale.y < 0;
    const float px = flipX ? 1 - s.pivot.x : s.pivot.x;
    const float py = flipY ? 1 - s.pivot.y : s.pivot.y;
    SDL_FRect dst{at.x - px * w, at.y - (1 - py) * h, w, h};
    if (s.rotation == 0.f) {
        // Whole pixels, edge by edge, cut down as the plain rectangles' edges are: the software
        // renderer cuts position and size apart, which leaves a pixel's gap where a picture
        // meets a rectangle drawn beside it.
        const float left = std::floor(dst.x), top = std::floor(dst.y);
        dst.w = std::max(1.f, std::floor(dst.x + dst.w) - left);
        dst.h = std::max(1.f, std::floor(dst.y + dst.h) - top);
        dst.x = left;
        dst.y = top;
    }
    return dst;
}

void SdlRenderer::PrefetchFrom(const DrawList& list, std::size_t from) {
    wanted.clear();
    const auto ordered = list.Ordered();
    for (std::size_t i = from; i < ordered.size(); ++i) {
        if (ordered[i].kind != ItemKind::Sprite) continue;
        const SpriteItem& s = list.Sprites()[ordered[i].index];
        float w = 0, h = 0;
        if (!PixelSize(s, transform, s.layering.space, w, h)) continue;
        const SDL_FRect copy = CopyRect(s, ToPixel(s.position, s.layering.space, transform), w, h);
        wanted.push_back({s.sprite, copy.w, copy.h, w, h});
    }
    rasters.Prefetch(wanted);
}

void SdlRenderer::DrawSprite(const SpriteItem& s, const ViewTransform& t, Space space) {
    float w = 0, h = 0;
    if (!PixelSize(s, t, space, w, h)) return;
    const float alpha = s.tint.a * s.alpha;
    const Vec2 at = ToPixel(s.position, space, t);
    const bool flipX = s.scale.x < 0, flipY = s.scale.y < 0;
    const float px = flipX ? 1 - s.pivot.x : s.pivot.x;
    const float py = flipY ? 1 - s.pivot.y : s.pivot.y;

    SDL_FRect dst = CopyRect(s, at, w, h);
    // Rasterized at the pixels it is copied into: an unscaled copy.
    const SvgRasterCache::Picture* picture = rasters.Find(s.sprite, dst.w, dst.h);
    if (!picture) {
        // The first picture of this list that is not held: the rest of the list's new ones
        // are rasterized together now, side by side.
        if (submitting && !prefetched) {
            prefetched = true;
            PrefetchFrom(*submitting, submitAt);
        }
        picture = rasters.Get(s.sprite, dst.w, dst.h, w, h);
    }
    if (!picture) {
        ClearWindow(false);
        // Rotate the placeholder about the pivot as the sprite would be.
        Vec2 ax, ay;
        Axes(s.rotation, ax, ay);
        const Vec2 centre = at + ax * ((0.5f - px) * w) + ay * ((0.5f - py) * h);
        DrawPlaceholder(centre, {w, h}, s.rotation, s.tint.WithAlpha(alpha));
        return;
    }
    // Past a tenth: the loader keeps a file's own shape, so a picture drawn a little taller or
    // wider than its file is stretched that much, and that is no blur.
    if (static_cast<float>(picture->source.w) * 1.1f < w ||
        static_cast<float>(picture->source.h) * 1.1f < h)
        ++blownUp;
    FlushGeometry();
    if (picture->source.w != static_cast<int>(dst.w) ||
        picture->source.h != static_cast<int>(dst.h))
        ++scaled;
    const SDL_FPoint pivot{px * w, (1 - py) * h};
    const SDL_Color tint = ToSdl(s.tint);
    SDL_Texture* tex = picture->texture;
    // The modulation and blending are taken with each copy, so pictures sharing a page each
    // keep their own.
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    const auto alpha8 = static_cast<Uint8>(Color::Channel8(alpha));
    SDL_SetTextureAlphaMod(tex, alpha8);
    // Blending an opaque picture gives the same pixels; only in software is skipping it worth
    // a change of blend mode, which on a GL driver costs more than the blending.
    SDL_SetTextureBlendMode(tex, software && alpha8 == 255 && picture->opaque
                                     ? SDL_BLENDMODE_NONE
                                     : SDL_BLENDMODE_BLEND);
    if (!software && !picture->shared) {
        // A picture copied at its own size onto whole pixels samples the same texels either
        // way, and a GL driver drawing on the processor fills nearest samples at about half the
        // cost of blended ones: a large picture is sampled nearest while it is copied unscaled,
        // smoothly while it is scaled or turned. The filter is the texture's own, so the copies
        // queued before a change are sent first.
        const bool exact = s.rotation == 0.f && picture->source.w == static_cast<int>(dst.w) &&
                           picture->source.h == static_cast<int>(dst.h);
        const SDL_ScaleMode wanted = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        SDL_ScaleMode current = SDL_ScaleModeLinear;
        if (SDL_GetTextureScaleMode(tex, &current) == 0 && current != wanted) {
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(tex, wanted);
        }
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (clearPending) {
        const bool covers = picture->opaque && alpha8 == 255 && s.rotation == 0.f && dst.x <= 0 &&
                            dst.y <= 0 && dst.x + dst.w >= static_cast<float>(drawn.w) &&
                            dst.y + dst.h >= static_cast<float>(drawn.h);
        ClearWindow(covers);
    }
    CountDraw(tex);
    if (DrawRecorder* r = DrawRecorder::Active())
        r->CopyEx(tex, &picture->source, dst, -s.rotation, &pivot,
                  static_cast<SDL_RendererFlip>(flip));
    SDL_RenderCopyExF(renderer, tex, &picture->source, &dst, -s.rotation, &pivot,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawShape(const ShapeItem& s, const ViewTransform& t) {
    const Space space = s.layering.space;
    const float ppu = Scale(space, t);
    const Vec2 at = ToPixel(s.position, space, t);
    const float thick = std::max(1.f, s.thickness * ppu);
    Vec2 ax, ay;
    Axes(s.rotation, ax, ay);
    switch (s.kind) {
        case ShapeKind::Rect: {
            const float hw = s.size.x * ppu * 0.5f, hh = s.size.y * ppu * 0.5f;
            if (s.filled) {
                Quad(at, ax * hw, ay * hh, s.color);
            } else {
                const float ht = thick * 0.5f;
                Quad(at + ay * (hh - ht), ax * hw, ay * ht, s.color);
                Quad(at - ay * (hh - ht), ax * hw, ay * ht, s.color);
                Quad(at + ax * (hw - ht), ax * ht, ay * (hh - thick), s.color);
                Quad(at - ax * (hw - ht), ax * ht, ay * (hh - thick), s.color);
            }
            break;
        }
        case ShapeKind::Circle: {
            const float r = s.size.x * ppu * 0.5f;
            if (r < 0.5f) return;
            const int segments = std::clamp(static_cast<int>(r), 12, 64);
            const SDL_Color col = ToSdl(s.color);
            const float inner = s.filled ? 0.f : std::max(0.f, r - thick);
            const int base = static_cast<int>(vertices.size());
            for (int i = 0; i < segments; ++i) {
                const float a =
                    2.f * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
                const Vec2 dir{std::cos(a), std::sin(a)};
                const Vec2 o = at + dir * r, n = at + dir * inner;
                vertices.push_back({{o.x, o.y}, col, {0, 0}});
                vertices.push_back({{n.x, n.y}, col, {0, 0}});
            }
            for (int i = 0; i < segments; ++i) {
                const int j = (i + 1) % segments;
                const int o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * j, i1 = o1 + 1;
                for (int k : {o0, o1, i1, o0, i1, i0}) indices.push_back(k);
            }
            break;
        }
        case ShapeKind::Line: {
            const Vec2 end = ToPixel(s.end, space, t);
            const Vec2 d = end - at;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-3f) return;
            const Vec2 along = d * 0.5f;
            const Vec2 across = Vec2{-d.y, d.x} * (thick * 0.5f / len);
            Quad(at + d * 0.5f, along, across, s.color);
            break;
        }
    }
}

void SdlRenderer::DrawLabel(const LabelItem& l, const ViewTransform& t) {
    if (!text) return;
    FlushGeometry();
    if (SDL_Texture* drawnFrom =
            text->Draw(l, ToPixel(l.position, l.layering.space, t), Scale(l.layering.space, t)))
        CountDraw(drawnFrom);
}

void SdlRenderer::DrawParticles(const DrawList& list, const ParticleBatch& b,
                                const ViewTransform& t) {
    const Space space = b.layering.space;
    const auto particles = list.Particles().subspan(b.first, b.count);
    if (b.sprite != kNoSprite && Sprites().Info(b.sprite).usable) {
        SpriteItem item;
        item.sprite = b.sprite;
        item.layering = b.layering;
        for (const Particle& p : particles) {
            item.position = p.position;
            item.rotation = p.rotation;
            item.size = {p.size, p.size};
            item.tint = p.color;
            DrawSprite(item, t, space);
        }
        return;
    }
    const float ppu = Scale(space, t);
    for (const Particle& p : particles) {
        Vec2 ax, ay;
        Axes(p.rotation, ax, ay);
        const float half = p.size * ppu * 0.5f;
        if (half < 0.25f) continue;
        Quad(ToPixel(p.position, space, t), ax * half, ay * half, p.color);
    }
}

}  // namespace render

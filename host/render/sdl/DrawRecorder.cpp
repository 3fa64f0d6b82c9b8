/*
 * Records drawing calls on an SDL renderer as lines of text, together with copies of the textures
 * they used. The lines gather in one string in call order, and a state line goes ahead of a call
 * when the viewport or clip has changed since the last one written. Record also asks PictureOf for
 * the number of a stored copy of the texture's pixels. Nothing reaches the disk until Write, which
 * saves the pictures and then puts the output size and picture list in front of the calls.
 */
#include "host/render/sdl/DrawRecorder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace render {
namespace {

// snprintf returns the length the text wanted, not what fitted, so the count is capped at the 255
// characters the buffer can hold. Longer text would be cut, which is why lists are appended one
// element at a time.
void Append(std::string& out, const char* format, auto... values) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, values...);
    if (n > 0) out.append(line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

}  // namespace

DrawRecorder::DrawRecorder(SDL_Renderer* r, std::string f) : renderer(r), folder(std::move(f)) {}

// Clears `active` only when it points here, so a different recorder that has taken its place stays
// in use.
DrawRecorder::~DrawRecorder() {
    if (active == this) active = nullptr;
}

void DrawRecorder::State() {
    SDL_Rect viewport{}, clip{};
    SDL_RenderGetViewport(renderer, &viewport);
    const bool clipping = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    if (clipping) SDL_RenderGetClipRect(renderer, &clip);
    // The clip rectangles are compared only while clipping is on; with it off, `clip` stays all
    // zeros and says nothing. The first call gets past this test because no state has been written
    // yet.
    if (stateWritten && SDL_RectEquals(&viewport, &lastViewport) && clipping == lastClipping &&
        (!clipping || SDL_RectEquals(&clip, &lastClip)))
        return;
    stateWritten = true;
    lastViewport = viewport;
    lastClipping = clipping;
    lastClip = clip;
    Append(calls, "state %d %d %d %d %d %d %d %d %d\n", viewport.x, viewport.y, viewport.w,
           viewport.h, clipping ? 1 : 0, clip.x, clip.y, clip.w, clip.h);
}

// The colour is taken from the renderer and not from an argument, so this must be called while the
// draw colour of that clear is still set. FillRects and Geometry rely on the renderer's current
// settings in the same way.
void DrawRecorder::Clear() {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    State();
    Append(calls, "clear %d %d %d %d\n", r, g, b, a);
}

void DrawRecorder::FillRects(const SDL_Rect* rects, int count) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    State();
    Append(calls, "fill %d %d %d %d %d %d", static_cast<int>(blend), r, g, b, a, count);
    for (int i = 0; i < count; ++i)
        Append(calls, " %d %d %d %d", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
    calls += '\n';
}

void DrawRecorder::Geometry(const SDL_Vertex* vertices, int count, const int* indices,
                            int indexCount) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    State();
    Append(calls, "geometry %d %d", static_cast<int>(blend), count);
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& v = vertices[i];
        // Nine significant digits are enough to read a float back exactly.
        Append(calls, " %.9g %.9g %d %d %d %d", v.position.x, v.position.y, v.color.r, v.color.g,
               v.color.b, v.color.a);
    }
    Append(calls, " %d", indexCount);
    for (int i = 0; i < indexCount; ++i) Append(calls, " %d", indices[i]);
    calls += '\n';
}

bool DrawRecorder::ReadPixels(SDL_Texture* texture, const SDL_Rect& area,
                              std::vector<std::uint32_t>& out) {
    const int w = area.w, h = area.h;
    if (w <= 0 || h <= 0) return false;
    // Copied unblended and unmodulated into a texture of its own size, and read from there:
    // SDL reads no texture directly.
    SDL_Texture* scratch =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scratch) return false;
    // SDL_RenderCopy applies the texture's tint, alpha and blend mode, which would end up in the
    // pixels read. They are noted here, made neutral for the copy and put back below.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    // Sized before the read, which writes w x h pixels of four bytes straight into it.
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // The window's viewport and clip come back with it (SDL keeps them aside for a target).
    bool ok =
        SDL_SetRenderTarget(renderer, scratch) == 0 &&
        SDL_RenderCopy(renderer, texture, &area, nullptr) == 0 &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
    // Runs after a failed copy as well, so the caller's drawing goes on with its own target and
    // texture settings.
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_DestroyTexture(scratch);
    return ok;
}

// Gives the index in `pictures` of a copy that matches the texture now, or -1 when it cannot be
// read. The pointer alone does not settle it, since the content may have changed. In that case a
// new copy is added and `latest` points to it: earlier lines go on naming picture 0, say, and
// later ones name picture 1.
int DrawRecorder::PictureOf(SDL_Texture* texture, const SDL_Rect& source) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return -1;
    const auto known = latest.find(texture);
    if (known != latest.end()) {
        const Picture& p = pictures[static_cast<std::size_t>(known->second)];
        // Still the same where this copy reads? (Pages take new pictures during a frame.)
        SDL_Rect area{};
        const SDL_Rect bounds{0, 0, w, h};
        std::vector<std::uint32_t> now;
        // The size test also keeps the row arithmetic below inside the stored copy, which was made
        // at its own width and height.
        if (p.width == w && p.height == h && SDL_IntersectRect(&source, &bounds, &area) &&
            ReadPixels(texture, area, now)) {
            bool same = true;
            for (int y = 0; same && y < area.h; ++y) {
                // The stored copy has rows of the full width and the fresh one rows of the area's
                // width. For a texture 100 wide and an area 10 wide at (20, 30), row 2 starts at
                // 32 * 100 + 20 = 3220 in the first and at 20 in the second.
                const auto* was =
                    p.pixels.data() + static_cast<std::size_t>(area.y + y) * w + area.x;
                same = std::equal(was, was + area.w,
                                  now.data() + static_cast<std::size_t>(y) * area.w);
            }
            if (same) return known->second;
        }
    }
    Picture p;
    p.width = w;
    p.height = h;
    SDL_QueryTexture(texture, &p.format, nullptr, nullptr, nullptr);
    SDL_GetTextureScaleMode(texture, &p.scale);
    if (!ReadPixels(texture, {0, 0, w, h}, p.pixels)) return -1;
    pictures.push_back(std::move(p));
    const int index = static_cast<int>(pictures.size()) - 1;
    latest[texture] = index;
    return index;
}

void DrawRecorder::Record(bool ex, SDL_Texture* texture, const SDL_Rect* source,
                          const SDL_FRect& target, double angle, const SDL_FPoint* centre,
                          SDL_RendererFlip flip) {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect whole{0, 0, w, h};
    const int picture = PictureOf(texture, source ? *source : whole);
    // A line needs a picture number, so a copy whose texture could not be read leaves no line.
    if (picture < 0) return;
    // Comes after PictureOf has put the render target back, so the viewport and clip are those
    // this copy is drawn with.
    State();
    Append(calls, "%s %d %d %d %d %d %d %d", ex ? "copyex" : "copy", picture,
           static_cast<int>(blend), r, g, b, a, source ? 0 : 1);
    // Without a source the whole texture's rectangle is written, and the flag before it is 1 to
    // tell this from a source that happens to be that size. The centre below has a flag too, with
    // zeros when it is null.
    const SDL_Rect s = source ? *source : whole;
    Append(calls, " %d %d %d %d %.9g %.9g %.9g %.9g %.17g", s.x, s.y, s.w, s.h, target.x, target.y,
           target.w, target.h, angle);
    Append(calls, " %d %.9g %.9g %d\n", centre ? 1 : 0, centre ? centre->x : 0.f,
           centre ? centre->y : 0.f, static_cast<int>(flip));
}

bool DrawRecorder::Write(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder + ": " + ec.message();
        return false;
    }
    std::string head = "leafhop-frame 1\n";
    Append(head, "output %d %d\n", width, height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Picture& p = pictures[i];
        const std::string name = "picture-" + std::to_string(i) + ".png";
        // The surface borrows the picture's pixels and does not copy them, so they must stay in
        // place until it is freed; freeing it leaves them alone.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels.data(), p.width, p.height, 32,
                                                            p.width * 4, SDL_PIXELFORMAT_ARGB8888);
        const bool saved = s && IMG_SavePNG(s, (folder + "/" + name).c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        if (!saved) {
            error = "cannot write " + name + ": " + SDL_GetError();
            return false;
        }
        // The scale mode and format are the texture's own, noted because the stored pixels are
        // ARGB8888 whatever the texture used.
        Append(head, "picture %d %d %d %d %u %s\n", static_cast<int>(i), p.width, p.height,
               static_cast<int>(p.scale), static_cast<unsigned>(p.format), name.c_str());
    }
    std::ofstream out(folder + "/frame.txt", std::ios::binary | std::ios::trunc);
    out << head << calls;
    // Closing flushes the buffer, so a write that fails at that late point still shows in the test
    // below.
    out.close();
    if (!out) {
        error = "cannot write " + folder + "/frame.txt";
        return false;
    }
    return true;
}

}  // namespace render

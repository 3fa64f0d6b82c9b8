// A bare SDL program: loads one frame's recorded draw calls and the pictures they drew from (a
// folder written by the game's recorder) and draws that frame again and again in a window of the
// same size, with SDL's accelerated or software renderer. What it costs is the floor of the
// game's own frame: the drawing and nothing else.
//
//   FrameReplay FOLDER [--software] [--frames N] [--screenshot FILE.png]
//
// Prints, per frame: the main thread's processor time, the whole process's (every thread, the
// GL driver's included), and the pixels the frame fills as screens' worth (each call's target
// area cut to the clip and the window, over the window's area).
#include <SDL.h>
#include <SDL_image.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a POSIX clock as seconds in a double. The two CPU clocks main passes count processor time,
// so time a thread spends asleep or blocked does not show in them.
double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One recorded call, flattened so that a single vector can hold different kinds in order. Which
// fields mean something depends on kind: rects belongs to Fill, vertices and indices to Geometry,
// and picture through flip to the two copies. The rest keep their defaults.
struct Call {
    enum Kind { State, Clear, Fill, Geometry, Copy, CopyEx } kind = Clear;
    SDL_Rect viewport{}, clip{};
    bool clipping = false;
    // An SDL_BlendMode kept as the number in the recording and cast back only when drawn.
    int blend = 0;
    SDL_Color colour{255, 255, 255, 255};
    std::vector<SDL_Rect> rects;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Position in Frame::pictures. Load refuses a copy whose number is out of range, so Draw can
    // index with it directly.
    int picture = -1;
    // When set, the copy takes the entire picture and source is ignored.
    bool whole = false;
    SDL_Rect source{};
    SDL_FRect target{};
    double angle = 0;
    // When unset, Draw passes a null centre and SDL turns the picture about the middle of its
    // target.
    bool hasCentre = false;
    SDL_FPoint centre{};
    int flip = 0;
};

// A picture as the recording describes it, plus the texture main makes from its file. Load leaves
// texture null; main fills it before the first Draw and destroys it at the end.
struct PictureFile {
    int width = 0, height = 0, scale = 0;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    std::string file;
    SDL_Texture* texture = nullptr;
};

// The whole recording in memory. The order of calls is the drawing order, and State entries affect
// the calls after them, so neither may be sorted or regrouped.
struct Frame {
    int width = 0, height = 0;
    std::vector<PictureFile> pictures;
    std::vector<Call> calls;
};

// Parses frame.txt one line at a time, the first word choosing the layout of the rest. It returns
// false with a message in error at the first line it refuses, and frame may then be partly filled.
bool Load(const std::string& folder, Frame& frame, std::string& error) {
    std::ifstream in(folder + "/frame.txt");
    std::string line;
    // The header must match exactly, version number included, so a recording in another layout is
    // turned away before its lines are read.
    if (!std::getline(in, line) || line != "leafhop-frame 1") {
        error = folder + "/frame.txt is not a recorded frame";
        return false;
    }
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        Call c;
        // Wider than Uint8 on purpose: extracting into a Uint8 would read one character instead of
        // a number. They are narrowed once the line has been read.
        int r = 0, g = 0, b = 0, a = 0;
        if (kind == "output") {
            words >> frame.width >> frame.height;
            continue;
        } else if (kind == "picture") {
            PictureFile p;
            int index = 0;
            words >> index >> p.width >> p.height >> p.scale >> p.format >> p.file;
            // Pictures are numbered by the order of their lines, the index on the line being read
            // only to step past it. A picture line therefore has to come before the copies that
            // use it.
            frame.pictures.push_back(p);
            continue;
        } else if (kind == "state") {
            c.kind = Call::State;
            int clipping = 0;
            words >> c.viewport.x >> c.viewport.y >> c.viewport.w >> c.viewport.h >> clipping >>
                c.clip.x >> c.clip.y >> c.clip.w >> c.clip.h;
            c.clipping = clipping != 0;
        } else if (kind == "clear") {
            c.kind = Call::Clear;
            words >> r >> g >> b >> a;
        } else if (kind == "fill") {
            c.kind = Call::Fill;
            int n = 0;
            words >> c.blend >> r >> g >> b >> a >> n;
            // The count comes before the rectangles, so the vector is sized first and then filled
            // in place. A negative count becomes an empty list.
            c.rects.resize(static_cast<std::size_t>(std::max(0, n)));
            for (SDL_Rect& rect : c.rects) words >> rect.x >> rect.y >> rect.w >> rect.h;
        } else if (kind == "geometry") {
            c.kind = Call::Geometry;
            int n = 0;
            words >> c.blend >> n;
            c.vertices.resize(static_cast<std::size_t>(std::max(0, n)));
            for (SDL_Vertex& v : c.vertices) {
                int vr = 0, vg = 0, vb = 0, va = 0;
                words >> v.position.x >> v.position.y >> vr >> vg >> vb >> va;
                v.color = {static_cast<Uint8>(vr), static_cast<Uint8>(vg), static_cast<Uint8>(vb),
                           static_cast<Uint8>(va)};
            }
            // n is reused here: it held the vertex count and now takes the index count that
            // follows the last vertex.
            words >> n;
            c.indices.resize(static_cast<std::size_t>(std::max(0, n)));
            for (int& i : c.indices) words >> i;
        } else if (kind == "copy" || kind == "copyex") {
            c.kind = kind == "copy" ? Call::Copy : Call::CopyEx;
            int whole = 0, hasCentre = 0;
            words >> c.picture >> c.blend >> r >> g >> b >> a >> whole >> c.source.x >>
                c.source.y >> c.source.w >> c.source.h >> c.target.x >> c.target.y >> c.target.w >>
                c.target.h >> c.angle >> hasCentre >> c.centre.x >> c.centre.y >> c.flip;
            c.whole = whole != 0;
            c.hasCentre = hasCentre != 0;
            // This compares with the pictures read so far, so a copy placed ahead of its picture
            // line is refused too.
            if (c.picture < 0 || c.picture >= static_cast<int>(frame.pictures.size())) {
                error = "a copy from a picture the recording does not hold";
                return false;
            }
        } else {
            // A blank line ends up here as well, since its first word is empty.
            error = "unknown call \"" + kind + "\"";
            return false;
        }
        // One check covers the extractions above, because a stream that has failed stays failed.
        // For example, "clear 10 20 30" lacks its alpha, so the line is refused and no half-read
        // call is stored.
        if (!words) {
            error = "a damaged line: " + line.substr(0, 60);
            return false;
        }
        c.colour = {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                    static_cast<Uint8>(a)};
        frame.calls.push_back(std::move(c));
    }
    // Both stay 0 when there is no output line. Past this point the size is positive, which the
    // window and the division in Overdraw rely on.
    if (frame.width <= 0 || frame.height <= 0) {
        error = "the recording names no window size";
        return false;
    }
    return true;
}

// Screens' worth of pixels the frame's calls fill: each target cut to the clip and the window.
double Overdraw(const Frame& frame) {
    const SDL_Rect screen{0, 0, frame.width, frame.height};
    SDL_Rect viewport = screen, clip{};
    bool clipping = false;
    double pixels = 0;
    // Adds the visible part of one target. The position is rounded down and the size up, so x 10.5
    // with width 20.2 counts as 21 pixels from 10. A target that misses the viewport, clip or
    // window adds nothing.
    const auto add = [&](SDL_FRect target) {
        // Targets are in the viewport's coordinates; the clip too.
        SDL_Rect t{static_cast<int>(std::floor(target.x)) + viewport.x,
                   static_cast<int>(std::floor(target.y)) + viewport.y,
                   static_cast<int>(std::ceil(target.w)), static_cast<int>(std::ceil(target.h))};
        SDL_Rect cut{};
        if (!SDL_IntersectRect(&t, &viewport, &cut)) return;
        if (clipping) {
            const SDL_Rect c{clip.x + viewport.x, clip.y + viewport.y, clip.w, clip.h};
            if (!SDL_IntersectRect(&cut, &c, &cut)) return;
        }
        if (SDL_IntersectRect(&cut, &screen, &cut)) pixels += double(cut.w) * cut.h;
    };
    for (const Call& c : frame.calls) {
        switch (c.kind) {
            case Call::State:
                // A viewport with no width stands for the whole window; Draw reads it the same
                // way.
                viewport = c.viewport.w > 0 ? c.viewport : screen;
                clipping = c.clipping;
                clip = c.clip;
                break;
            case Call::Clear:
                // SDL_RenderClear ignores the viewport and the clip, so a clear counts as one full
                // screen whatever state is in force.
                pixels += double(frame.width) * frame.height;
                break;
            case Call::Fill:
                for (const SDL_Rect& r : c.rects)
                    add({float(r.x), float(r.y), float(r.w), float(r.h)});
                break;
            case Call::Geometry:
                // Each triangle's area (cut to the window by its bounds, near enough).
                for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
                    const SDL_FPoint& p = c.vertices[std::size_t(c.indices[i])].position;
                    const SDL_FPoint& q = c.vertices[std::size_t(c.indices[i + 1])].position;
                    const SDL_FPoint& s = c.vertices[std::size_t(c.indices[i + 2])].position;
                    // Half the cross product of two edges; the absolute value makes the winding
                    // order irrelevant.
                    const double area =
                        std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5;
                    const float x0 = std::min({p.x, q.x, s.x}), x1 = std::max({p.x, q.x, s.x});
                    const float y0 = std::min({p.y, q.y, s.y}), y1 = std::max({p.y, q.y, s.y});
                    const double box = double(x1 - x0) * (y1 - y0);
                    const double before = pixels;
                    add({x0, y0, x1 - x0, y1 - y0});
                    // add counted the visible part of the bounding box, which is scaled here by
                    // the triangle's share of that box. With corners (0,0), (10,0) and (0,10) the
                    // area is 50 and the box 100, so 100 visible pixels become 50. A flat triangle
                    // has an empty box: it adds nothing, and the test avoids dividing by zero.
                    if (box > 0) pixels = before + (pixels - before) * (area / box);
                }
                break;
            case Call::Copy:
            case Call::CopyEx:
                // A turned copy is counted by its unturned target.
                add(c.target);
                break;
        }
    }
    return pixels / (double(frame.width) * frame.height);
}

// Issues the recorded calls once, in order, without presenting. The textures must already have
// been made with this same renderer.
void Draw(SDL_Renderer* r, Frame& frame) {
    for (const Call& c : frame.calls) {
        switch (c.kind) {
            case Call::State:
                SDL_RenderSetViewport(r, c.viewport.w > 0 ? &c.viewport : nullptr);
                SDL_RenderSetClipRect(r, c.clipping ? &c.clip : nullptr);
                break;
            case Call::Clear:
                SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_RenderClear(r);
                break;
            case Call::Fill:
                SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.blend));
                SDL_RenderFillRects(r, c.rects.data(), static_cast<int>(c.rects.size()));
                break;
            case Call::Geometry:
                // No draw colour is set, as each vertex carries its own. With no texture, the
                // blending comes from the renderer's mode.
                SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.blend));
                SDL_RenderGeometry(r, nullptr, c.vertices.data(),
                                   static_cast<int>(c.vertices.size()), c.indices.data(),
                                   static_cast<int>(c.indices.size()));
                break;
            case Call::Copy:
            case Call::CopyEx: {
                SDL_Texture* t = frame.pictures[std::size_t(c.picture)].texture;
                // Tint, alpha and blending belong to the texture and persist between copies. They
                // are set before each one because the same picture may be drawn again with other
                // values.
                SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
                SDL_SetTextureAlphaMod(t, c.colour.a);
                SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(c.blend));
                const SDL_Rect* source = c.whole ? nullptr : &c.source;
                if (c.kind == Call::Copy) {
                    SDL_RenderCopyF(r, t, source, &c.target);
                } else {
                    SDL_RenderCopyExF(r, t, source, &c.target, c.angle,
                                      c.hasCentre ? &c.centre : nullptr,
                                      static_cast<SDL_RendererFlip>(c.flip));
                }
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, screenshot;
    bool software = false;
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) {
            software = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, so that runs one frame. The minimum of 1
            // also keeps the per-frame averages from dividing by zero.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (folder.empty() && argv[i][0] != '-') {
            folder = argv[i];
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr,
                     "usage: FrameReplay FOLDER [--software] [--frames N] [--screenshot FILE]\n");
        return 2;
    }
    Frame frame;
    std::string error;
    // Loaded before SDL starts, because the window takes its size from the recording.
    if (!Load(folder, frame, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display (%s)\n", SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    // As the game's window asks: the same filtering, and a software frame presented in software.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Has to be set before the window exists, so that SDL finds it when it sets up the window's
    // surface.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("replay", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, frame.width, frame.height, 0);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1,
                                    software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
               : nullptr;
    if (!r) {
        std::fprintf(stderr, "no renderer (%s)\n", SDL_GetError());
        return 2;
    }
    for (PictureFile& p : frame.pictures) {
        // In the game texture's own format: SDL blends each format by a path of its own.
        SDL_Surface* loaded = IMG_Load((folder + "/" + p.file).c_str());
        // Each step yields null if the one before it failed, so the single test of p.texture below
        // catches a missing file, a failed conversion and a failed texture alike.
        SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, p.format, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        p.texture =
            s ? SDL_CreateTexture(r, p.format, SDL_TEXTUREACCESS_STATIC, s->w, s->h) : nullptr;
        // The pixels are copied into the texture here, which is why the surface can be freed
        // straight after.
        if (p.texture) SDL_UpdateTexture(p.texture, nullptr, s->pixels, s->pitch);
        if (s) SDL_FreeSurface(s);
        if (!p.texture) {
            std::fprintf(stderr, "cannot load %s (%s)\n", p.file.c_str(), SDL_GetError());
            return 2;
        }
        // The picture's recorded scale mode replaces the default that the hint gave the new
        // texture.
        SDL_SetTextureScaleMode(p.texture, static_cast<SDL_ScaleMode>(p.scale));
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // A few frames first: the driver's first-use costs are no frame's.
    for (int i = 0; i < 10; ++i) {
        Draw(r, frame);
        SDL_RenderPresent(r);
    }
    // The warm-up frames are already done, so their cost stays out of both readings.
    const double thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        // Keeps the window answering the desktop during a long run. Its cost, like that of the
        // present, is part of the figures.
        SDL_PumpEvents();
        Draw(r, frame);
        SDL_RenderPresent(r);
    }
    // Seconds per frame, printed below as microseconds: 0.45 s over 300 frames is 0.0015 s, shown
    // as 1500.0.
    const double thread = (Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / frames;
    const double process = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / frames;
    std::size_t copies = 0;
    for (const Call& c : frame.calls) copies += c.kind == Call::Copy || c.kind == Call::CopyEx;
    std::printf("replay %s %dx%d calls %zu copies %zu pictures %zu frames %d\n",
                info.name ? info.name : "?", frame.width, frame.height, frame.calls.size(), copies,
                frame.pictures.size(), frames);
    std::printf("main_us %.1f process_us %.1f overdraw %.2f\n", thread * 1e6, process * 1e6,
                Overdraw(frame));
    if (!screenshot.empty()) {
        // The last frame, read back: a software window keeps it after the present; an
        // accelerated one is drawn once more and read before its present.
        if (!software) Draw(r, frame);
        std::vector<Uint32> pixels(std::size_t(frame.width) * std::size_t(frame.height));
        // A read with no rectangle covers the current viewport, so the recording's last viewport
        // and clip are dropped first. The result then fills the buffer, which is sized for the
        // whole window.
        SDL_RenderSetViewport(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_Surface* s = nullptr;
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 frame.width * 4) == 0) {
            // The surface borrows the vector's memory instead of copying it, so pixels must
            // outlive s. Each row is width times 4 bytes, for example 3200 at a width of 800.
            s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), frame.width, frame.height, 32,
                                                   frame.width * 4, SDL_PIXELFORMAT_RGBA32);
        }
        if (!s || IMG_SavePNG(s, screenshot.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s (%s)\n", screenshot.c_str(), SDL_GetError());
            return 1;
        }
        SDL_FreeSurface(s);
    }
    // Textures go before their renderer, since destroying the renderer frees the textures it still
    // holds and would leave these pointers dangling.
    for (PictureFile& p : frame.pictures) SDL_DestroyTexture(p.texture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    return 0;
}

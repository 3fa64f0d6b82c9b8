#include "host/platform/sdl/DesktopWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/Threads.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/text/sdl/SdlTextRenderer.h"
#include "host/text/sdl/SystemFont.h"
#include "host/uikit/TextMeasure.h"

namespace platform {

using render::kCanvasSize;
using render::LaunchPicture;
using render::PixelRect;
using render::SdlRenderer;
using render::WindowPlace;
using render::WindowRect;

std::optional<engine::Key> KeyFromScancode(int scancode) {
    using engine::Key;
    // Letters and digits by their place on the keyboard, whatever its layout prints on them.
    constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G,
                                  Key::H, Key::I, Key::J, Key::K, Key::L, Key::M, Key::N,
                                  Key::O, Key::P, Key::Q, Key::R, Key::S, Key::T, Key::U,
                                  Key::V, Key::W, Key::X, Key::Y, Key::Z};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return kLetters[scancode - SDL_SCANCODE_A];
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_UP:
            return Key::ArrowUp;
        case SDL_SCANCODE_DOWN:
            return Key::ArrowDown;
        case SDL_SCANCODE_LEFT:
            return Key::ArrowLeft;
        case SDL_SCANCODE_RIGHT:
            return Key::ArrowRight;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_F5:
            return Key::F5;
        case SDL_SCANCODE_F3:
            return Key::F3;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        default:
            return std::nullopt;
    }
}

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// SDL 2 takes the X11 class and the Wayland app id from these variables when the video starts
// (newer versions from the hint); one the player set stays.
void NameTheApp(const std::string& appId) {
    if (appId.empty()) return;
    ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    SDL_SetHint("SDL_APP_ID", appId.c_str());
}

void SetIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    // Drawn as big as desktops show a window's icon; they scale it down themselves.
    constexpr int kIconSize = 128;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconSize, kIconSize) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        engine::LogWarning("The window's icon " + path + " cannot be drawn (" + IMG_GetError() +
                           "); the desktop shows its own");
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

std::vector<WindowRect> UsableAreas() {
    std::vector<WindowRect> areas;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

}  // namespace

std::string DesktopWindow::MissingDisplay() {
#if !defined(__linux__) || defined(__EMSCRIPTEN__)
    return {};  // these variables are how a Linux desktop names its display, and only there
#endif
    if (Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER")) return {};
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowSettings& s, std::string& error) {
    // Asked before SDL looks for a display: its search prints lines of its own on the way.
    if (error = MissingDisplay(); !error.empty()) return nullptr;
#if defined(__GLIBC__)
    // Pictures come and go as large buffers (a rasterized picture, its texture in a software
    // driver, a frame read back); made in their own mappings they go back to the system when
    // freed. The allocator's own moving threshold would soon keep them in its heap instead,
    // which holds on to tens of megabytes for good (peak memory of a 1080 x 1920 window: 264 ->
    // 225 MB on the GL driver, 171 -> 141 MB in software).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // The font is looked up (fontconfig reads its configuration and caches) while SDL opens the
    // display and the renderer, which wait on the X server and the GL driver for much of it.
    std::future<std::string> font =
        engine::RunAside([setting = s.fontPath] { return text::FindLabelFont(setting); });
    // Only the kind of display named is tried: a display that does not answer is then one line
    // of ours, not the other kind's library complaining about a display nobody named.
    if (!Named("SDL_VIDEODRIVER") && Named("DISPLAY") != Named("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, Named("DISPLAY") ? "x11" : "wayland");
    NameTheApp(s.appId);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With no screen SDL quietly falls back to a driver that shows nothing; a window there is
    // no window for a player, so say so, unless someone asked for that driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        error = std::string("no display (only SDL's ") + driver + " video driver is available)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    // Real touch screens already send mouse events for the first finger; one pointer is enough.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Asked for software, present in software too: without this SDL puts a GL texture behind
    // the window's surface, which defeats the point (same pixels everywhere, no GL driver).
    if (s.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->pacedByHost = s.pacedByHost;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Placed by us, not centred by SDL on the whole screen: on a small one that put the top of
    // a tall window under the panel, or above the screen's edge.
    const std::vector<WindowRect> usable = UsableAreas();
    w->windowed = PlaceWindow(s.width, s.height, s.position, usable);
    w->window = SDL_CreateWindow(s.title.c_str(), w->windowed.x, w->windowed.y, w->windowed.width,
                                 w->windowed.height, flags);
    if (!w->window) {
        error = std::string("no window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window, 180, 320);
    SetIcon(w->window, s.iconPath);

    const Uint32 vsync = s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!s.softwareRenderer) {
        w->sdlRenderer = SDL_CreateRenderer(
            w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        if (!w->sdlRenderer) {
            engine::Log(std::string("No accelerated renderer (") + SDL_GetError() +
                        "); drawing in software");
        }
    }
    if (!w->sdlRenderer) {
        w->sdlRenderer =
            SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->sdlRenderer) {
        error = std::string("no renderer (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The last start's first frame, shown now: the player sees the game at once while the
    // rest is set up, and the game's own first frame draws the same picture again.
    if (!s.pictureCache.empty() && !s.launchKey.empty()) {
        LaunchPicture::Key key;
        SDL_GetRendererOutputSize(w->sdlRenderer, &key.width, &key.height);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(w->sdlRenderer, &info) == 0 && info.name) key.renderer = info.name;
        key.game = s.launchKey;
        w->launch.SetFolder(s.pictureCache);
        w->launch.Show(w->sdlRenderer, key);
    }
    // The pads are started after the first frame: nothing of that frame needs them.
    w->gamepads = std::make_unique<Gamepads>();
    const std::string found = font.get();
    w->text = std::make_unique<text::SdlTextRenderer>(w->sdlRenderer, s.fontPath, &found);
    w->renderer = std::make_unique<SdlRenderer>(w->sdlRenderer, w->text.get());
    if (!s.pictureCache.empty()) w->renderer->Rasters().Disk().SetFolder(s.pictureCache);
    if (w->launch.WantsFrame()) {
        DesktopWindow* self = w.get();
        w->renderer->BeforeNextPresent([self] { self->launch.KeepFrame(self->sdlRenderer); });
    }
    return w;
}

void DesktopWindow::InstallTextMeasurer() {
    if (measuring) return;
    text::SdlTextRenderer* t = text.get();
    SdlRenderer* r = renderer.get();
    // One label reused for every query, its string's room kept: a long line measured for the
    // first time mid-run then costs no allocation.
    uikit::SetTextMeasurer(
        [t, r, label = render::LabelItem{}](const uikit::TextQuery& q) mutable -> engine::Vec2 {
            if (!t->HasFont() || q.text.empty()) return uikit::EstimateText(q);
            // Measured at the size it is drawn at, so hinting makes no difference, then given back
            // in the query's units.
            const float pixelsPerUnit =
                std::max(0.25f, static_cast<float>(r->PlayArea().h) / kCanvasSize.y);
            std::string room = std::move(label.text);
            label = render::LabelItem{};
            label.text = std::move(room);
            label.text.assign(q.text);
            label.fontSize = q.fontSize;
            label.wrap = q.wrapWidth > 0;
            label.box = {q.wrapWidth, 0};
            const engine::Vec2 px = t->Measure(label, pixelsPerUnit);
            return px / pixelsPerUnit;
        });
    measuring = true;
}

DesktopWindow::~DesktopWindow() {
    // The measure points at this window's font: labels go back to the estimate.
    if (measuring) uikit::SetTextMeasurer({});
    gamepads.reset();
    renderer.reset();
    text.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last part of SDL in use also closes what SDL opened for itself (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool DesktopWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::NoteWindowedPlace() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
}

DesktopWindow::Placement DesktopWindow::CurrentPlacement() {
    NoteWindowedPlace();
    return {windowed, Fullscreen()};
}

void DesktopWindow::SetFullscreen(bool on) {
    if (on == Fullscreen()) return;
    if (on) {
        NoteWindowedPlace();
        hasWindowed = windowed.width > 0 && windowed.height > 0;
    }
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on && hasWindowed) {
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    renderer->UpdateOutputSize();
    resync = true;
}

std::optional<engine::Vec2> DesktopWindow::ToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
    // High-DPI: events come in points, drawing happens in pixels.
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.f;
    const PixelRect a = renderer->AreaInOutput();
    const float px = x * sx - static_cast<float>(a.x);
    const float py = y * sy - static_cast<float>(a.y);
    if (px < 0 || py < 0 || px >= static_cast<float>(a.w) || py >= static_cast<float>(a.h)) {
        return std::nullopt;
    }
    return engine::Vec2{px, static_cast<float>(a.h) - py};
}

engine::Vec2 DesktopWindow::ToScreenClamped(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.f;
    const PixelRect a = renderer->AreaInOutput();
    const float px = std::clamp(x * sx - static_cast<float>(a.x), 0.f, static_cast<float>(a.w));
    const float py = std::clamp(y * sy - static_cast<float>(a.y), 0.f, static_cast<float>(a.h));
    return {px, static_cast<float>(a.h) - py};
}

void DesktopWindow::SyncScreenSize(engine::Engine& engine) {
    renderer->UpdateOutputSize();
    const PixelRect a = renderer->AreaInOutput();
    engine.SetScreenSize(a.w, a.h);
    syncedOnce = true;
}

void DesktopWindow::HandleEvent(const SDL_Event& e, engine::Engine& engine) {
    engine::Input& input = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    NoteWindowedPlace();
                    SyncScreenSize(engine);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowedPlace();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // A browser's hidden tab comes here too: the run waits for the player.
                    if (!minimised) input.SentAway();
                    minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (pointerDown) input.PointerCancel();
                    pointerDown = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closed = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !pointerDown) {
                // A press on the letterbox is not a touch of the game.
                if (auto p =
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
                    input.PointerDown(*p);
                    pointerDown = true;
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (pointerDown) {
                input.PointerMove(ToScreenClamped(static_cast<float>(e.motion.x),
                                                  static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pointerDown) {
                input.PointerUp(ToScreenClamped(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)));
                pointerDown = false;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat == 0) {
                if (auto k = KeyFromScancode(e.key.keysym.scancode)) {
                    if (*k == engine::Key::F11) SetFullscreen(!Fullscreen());
                    input.KeyPressed(*k);
                }
            }
            break;
        case SDL_KEYUP:
            if (auto k = KeyFromScancode(e.key.keysym.scancode)) input.KeyReleased(*k);
            break;
        default:
            if (gamepads) gamepads->HandleEvent(e, input);
            break;
    }
}

bool DesktopWindow::PumpEvents(engine::Engine& engine) {
    if (!syncedOnce) SyncScreenSize(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, engine);
    if (std::exchange(resync, false)) SyncScreenSize(engine);
    return !closed;
}

bool DesktopWindow::Step(engine::Engine& engine) {
    if (!PumpEvents(engine)) return false;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    if (minimised) {
        // No frames while minimised; time neither jumps ahead when it comes back.
        if (!pacedByHost) SDL_WaitEventTimeout(nullptr, 100);
        lastFrame = 0;
        limiter.Reset();
        return true;
    }
    const std::uint64_t now = clockNow ? clockNow() : SDL_GetPerformanceCounter();
    const double perSecond = clockNow ? 1e9 : static_cast<double>(freq);
    const double delta = lastFrame == 0 ? 0.0 : static_cast<double>(now - lastFrame) / perSecond;
    lastFrame = now;
    engine.Frame(SnapFrameTime(delta, engine.time().targetFrameRate));
    if (!firstFrameDone) FirstFrameShown();
    if (!pacedByHost) limiter.Wait(engine.time().targetFrameRate);
    // Leaving from the game's own quit card ends the loop as closing the window does.
    if (engine.quitAsked()) closed = true;
    return !closed;
}

void DesktopWindow::UseClock(FrameLimiter::Clock clock) {
    clockNow = clock.now;
    limiter = FrameLimiter(std::move(clock));
    lastFrame = 0;
}

double SnapFrameTime(double measured, int targetFrameRate) {
    if (targetFrameRate <= 0 || measured <= 0.0) return measured;
    const double frame = 1.0 / targetFrameRate;
    return std::fabs(measured - frame) <= frame / 4 ? frame : measured;
}

void DesktopWindow::FirstFrameShown() {
    if (firstFrameDone) return;
    gamepads->Start();
    firstFrameDone = true;
    launch.WriteKept();
    if (afterFirstFrame) std::exchange(afterFirstFrame, {})();
}

void DesktopWindow::Run(engine::Engine& engine, const std::function<bool()>& keepRunning) {
    while (Step(engine)) {
        if (keepRunning && !keepRunning()) break;
    }
}

}  // namespace platform

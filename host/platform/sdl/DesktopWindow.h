#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/Input.h"
#include "host/platform/sdl/FrameLimiter.h"
#include "host/platform/sdl/Gamepads.h"
#include "host/render/View.h"
#include "host/render/WindowPlacement.h"
#include "host/render/sdl/LaunchPicture.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class Engine;
}
namespace text {
class SdlTextRenderer;
}

namespace render {
class SdlRenderer;
}

namespace platform {

struct WindowSettings {
    std::string title = "Leafhop";
    int width = 540;  // window points; portrait like the phone
    int height = 960;
    bool fullscreen = false;
    // Where the window was last time; it opens centred when this is empty or off every display.
    std::optional<render::WindowPlace> position;
    // The desktop entry's id, as the window's class (X11) and app id (Wayland), so the desktop
    // ties the window to its entry and shows the entry's icon and name for it.
    std::string appId;
    // The window's own icon (an SVG), for desktops that show what the window carries.
    std::string iconPath;
    bool vsync = true;
    bool softwareRenderer = false;  // SDL's software renderer (tests, benchmarks)
    std::string fontPath;           // overrides the label font
    // Where rasterized pictures are kept between starts; empty keeps none.
    std::string pictureCache;
    // What the game's first frame depends on besides the window and the renderer (language,
    // content, build). With a picture cache, a start whose key matches the last one's shows
    // that start's first frame at once, before anything else is set up; empty shows none.
    std::string launchKey;
    // The host calls Step once a display refresh and must get control back (a browser page's
    // frame callback): Step then neither sleeps to the frame rate nor waits for events.
    bool pacedByHost = false;
};

// The desktop window: a resizable portrait window that letterboxes the 9:16 play area, drives
// the engine at its target frame rate and turns mouse and keyboard into the engine's input
// (the mouse is one touch; arrow keys are W, A, S, D) and gamepads into its pad input.
// Minimised, it runs no frames.
class DesktopWindow {
  public:
    // Null, with the reason, when there is no display to open a window on.
    static std::unique_ptr<DesktopWindow> Open(const WindowSettings& settings, std::string& error);
    // Why no window can open here, told from the environment alone (no display named and no
    // video driver asked for); empty when one may. Cheap: a start asks before anything else.
    static std::string MissingDisplay();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    render::SdlRenderer& Renderer() { return *renderer; }
    text::SdlTextRenderer& Text() { return *text; }
    SDL_Window* Handle() const { return window; }

    // Feeds pending events to the engine; false once the player closed the window.
    bool PumpEvents(engine::Engine& engine);
    // One event as PumpEvents would handle it.
    void HandleEvent(const SDL_Event& event, engine::Engine& engine);

    // One turn of the loop: events, then a frame unless minimised, then the frame limiter.
    // False once the window was closed.
    bool Step(engine::Engine& engine);
    // Steps until the window is closed or keepRunning (checked every frame) says stop.
    void Run(engine::Engine& engine, const std::function<bool()>& keepRunning = {});

    bool Minimised() const { return minimised; }
    bool Closed() const { return closed; }
    bool Fullscreen() const;
    void SetFullscreen(bool on);

    // What a later start reopens: the window's place and size out of fullscreen (kept while
    // fullscreen), and whether it is fullscreen.
    struct Placement {
        render::WindowRect windowed;
        bool fullscreen = false;
    };
    Placement CurrentPlacement();

    // A window position (points) as the engine's screen pixels: play-area pixels from its
    // bottom-left corner, y up. Empty when the point lies in the letterbox.
    std::optional<engine::Vec2> ToScreen(float windowX, float windowY) const;
    // The same, clamped into the play area.
    engine::Vec2 ToScreenClamped(float windowX, float windowY) const;

    // Tells the engine the play area's size; done at open and on every resize.
    void SyncScreenSize(engine::Engine& engine);

    // Interface labels size themselves with this window's font from now on (instead of the
    // estimate), until the window is closed. Call once after opening it.
    void InstallTextMeasurer();
    bool MeasuresText() const { return measuring; }

    FrameLimiter& Limiter() { return limiter; }
    // Step's frame times and the limiter's waits on this clock instead of the system's (the
    // tests' virtual clock, nanoseconds).
    void UseClock(FrameLimiter::Clock clock);

    // Runs once, right after the first frame has been shown: for what that frame does not show.
    void AfterFirstFrame(std::function<void()> work) { afterFirstFrame = std::move(work); }
    // What follows the first frame's present (Step calls it once): the pads start, the launch
    // picture is written, the work left for after the first frame runs.
    void FirstFrameShown();

    render::LaunchPicture& Launch() { return launch; }

  private:
    DesktopWindow() = default;
    void NoteWindowedPlace();

    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<text::SdlTextRenderer> text;
    std::unique_ptr<render::SdlRenderer> renderer;
    std::unique_ptr<Gamepads> gamepads;
    bool minimised = false;
    bool closed = false;
    bool pointerDown = false;
    bool syncedOnce = false;
    // Whether `windowed` holds the place before fullscreen, given back when it leaves: with no
    // window manager to do it, the window would stay the size of the screen.
    bool hasWindowed = false;
    // The play area changed outside an event (the settings' switch): the engine hears of it
    // with the next events.
    bool resync = false;
    bool measuring = false;
    bool firstFrameDone = false;
    render::WindowRect windowed;  // the last place and size seen out of fullscreen
    bool pacedByHost = false;
    std::uint64_t lastFrame = 0;              // performance counter at the last frame's start
    std::function<std::uint64_t()> clockNow;  // nanoseconds; empty: the performance counter
    FrameLimiter limiter;
    std::function<void()> afterFirstFrame;
    render::LaunchPicture launch;
};

// A measured frame time as the engine gets it: within a quarter of a frame of the target
// rate's, exactly that frame (the display's jitter is no part of the game, and a recorded run
// then holds a frame time only where a frame really was late); else as measured.
double SnapFrameTime(double measured, int targetFrameRate);

// SDL's physical key (scancode) as the engine's key, arrows folded onto W, A, S, D.
std::optional<engine::Key> KeyFromScancode(int scancode);

}  // namespace platform

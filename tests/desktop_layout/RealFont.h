/*
 * Gives the layout tests the game's text measuring and drawing through SDL's software renderer.
 * RealFont turns a window size into a measuring function for uikit; DrawnScreen joins a text
 * renderer and a scene renderer over one surface in memory. Both constructors stop quietly at the
 * first SDL failure, so ready() has to be checked before measuring or drawing.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "host/render/DrawList.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/text/sdl/SdlTextRenderer.h"
#include "host/uikit/TextMeasure.h"

namespace layouttest {

struct WindowSize {
    int width;
    int height;
};

// The real font, drawn into memory: no window needed.
class RealFont {
  public:
    RealFont() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) text = std::make_unique<text::SdlTextRenderer>(renderer);
    }
    // Taken down in reverse: the text renderer uses the SDL renderer, which draws into the
    // surface.
    ~RealFont() {
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool ready() const { return text && text->HasFont(); }
    // Canvas units, measured at the pixel size the label is drawn at on this window.
    uikit::TextMeasurer At(const WindowSize& w) {
        // The reference canvas is 1080 x 1920 and the tighter side sets the scale: 1280x720 gives
        // min(1.185, 0.375) = 0.375. The floor of 0.25 also keeps the division below away from
        // zero.
        const float pixelsPerUnit = std::max(0.25f, std::min(w.width / 1080.f, w.height / 1920.f));
        // The function captures this, so the RealFont must outlive every measurer taken from it.
        return [this, pixelsPerUnit](const uikit::TextQuery& q) -> engine::Vec2 {
            render::LabelItem label;
            label.text.assign(q.text);
            label.fontSize = q.fontSize;
            label.wrap = q.wrapWidth > 0;
            label.box = {q.wrapWidth, 0};
            return text->Measure(label, pixelsPerUnit) / pixelsPerUnit;
        };
    }

  private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<text::SdlTextRenderer> text;
};

// The window's drawing, with the software renderer into memory: no display needed.
class DrawnScreen {
  public:
    explicit DrawnScreen(const WindowSize& w) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w.width, w.height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        text = std::make_unique<text::SdlTextRenderer>(renderer);
        drawing = std::make_unique<render::SdlRenderer>(renderer, text.get());
    }
    ~DrawnScreen() {
        // The drawing holds a plain pointer to the text renderer and so goes first.
        drawing.reset();
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // A copy would destroy the same renderer and surface a second time.
    DrawnScreen(const DrawnScreen&) = delete;
    DrawnScreen& operator=(const DrawnScreen&) = delete;
    bool ready() const { return drawing && text->HasFont(); }
    // Valid only after the constructor got through; before that there is no drawing to refer to.
    render::SdlRenderer& Renderer() { return *drawing; }

  private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<text::SdlTextRenderer> text;
    std::unique_ptr<render::SdlRenderer> drawing;
};

// googletest finds this through the argument's namespace and prints 720x1280 instead of the
// struct's bytes.
inline void PrintTo(const WindowSize& w, std::ostream* os) {
    *os << w.width << "x" << w.height;
}

// The phone sizes and a landscape desktop window, every layout check is run at.
inline auto CheckedWindowSizes() {
    return ::testing::Values(WindowSize{540, 960}, WindowSize{720, 1280}, WindowSize{1080, 1920},
                             WindowSize{1280, 720});
}
inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace layouttest

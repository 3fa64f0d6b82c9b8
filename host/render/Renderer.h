#pragma once

#include <string>
#include <string_view>

#include "host/render/DrawList.h"
#include "host/render/RasterImage.h"
#include "host/render/View.h"

namespace render {

// A drawing backend. A frame is BeginFrame, any number of Submit calls, then EndFrame, which
// shows it. Capture reads the frame drawn last, so a screenshot taken after EndFrame (at the end
// of the engine's frame) still sees it.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual std::string_view Name() const = 0;

    // Size of the 9:16 play area in output pixels (the rest of the window is letterbox).
    virtual PixelRect PlayArea() const = 0;

    virtual void BeginFrame(const FrameView& view) = 0;
    virtual void Submit(const DrawList& list) = 0;
    virtual void EndFrame() = 0;

    // The play area of the last drawn frame.
    virtual bool Capture(Image& out) = 0;
    // Capture encoded as PNG; false (and nothing written) when the file cannot be written.
    virtual bool SaveScreenshot(const std::string& path);
};

}  // namespace render

#pragma once

#include "host/engine/Color.h"
#include "host/render/Vec2.h"

namespace render {

// The drawing layer speaks the engine's colour.
using Color = engine::Color;
using engine::Lerp;

// The game is laid out for a portrait phone: whatever the window, it sees a 9:16 area.
inline constexpr float kPlayAspect = 9.f / 16.f;
// The interface's reference resolution; screen-space items are in these units.
inline constexpr Vec2 kCanvasSize{1080, 1920};

// A rectangle of output pixels, origin top-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of the given aspect centred in an output of w x h pixels (letterboxed
// or pillarboxed); never empty while the output is not.
PixelRect FitPlayArea(int outputW, int outputH, float aspect = kPlayAspect);

// An orthographic camera: the play area shows 2 x orthographicSize world units of height,
// centred on the position.
struct CameraView {
    Vec2 position;
    float orthographicSize = 5;
};

// What a frame is drawn through.
struct FrameView {
    CameraView camera;
    Vec2 canvasSize = kCanvasSize;
    Color clearColor = Color::Hex(0x1d3b2a);
};

// Maps world and canvas coordinates (y up) to pixels of the play area (origin top-left, y down).
class ViewTransform {
  public:
    ViewTransform() = default;
    ViewTransform(const FrameView& view, int areaW, int areaH);

    Vec2 WorldToPixel(Vec2 world) const;
    Vec2 PixelToWorld(Vec2 pixel) const;
    Vec2 CanvasToPixel(Vec2 canvas) const;
    float PixelsPerUnit() const { return pixelsPerUnit; }
    float PixelsPerCanvasUnit() const { return pixelsPerCanvasUnit; }

  private:
    Vec2 camera;
    float pixelsPerUnit = 1;
    float pixelsPerCanvasUnit = 1;
    float areaW = 0;
    float areaH = 0;
};

}  // namespace render

/*
 * Fits the play area into the output and converts between world, canvas and play-area pixel
 * coordinates, with both scales taken from the area's height alone.
 */
#include "host/render/View.h"

#include <algorithm>
#include <cmath>

namespace render {

PixelRect FitPlayArea(int outputW, int outputH, float aspect) {
    if (outputW <= 0 || outputH <= 0 || aspect <= 0) return {};
    int w = outputW;
    int h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
    // Full width is tried first; when that comes out too tall, the height decides. At 9:16, an
    // output of 1920x1080 gives h 3413, so h becomes 1080, w 608 and x 656.
    if (h > outputH) {
        h = outputH;
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    }
    w = std::clamp(w, 1, outputW);
    h = std::clamp(h, 1, outputH);
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

ViewTransform::ViewTransform(const FrameView& view, int w, int h)
    : camera(view.camera.position), areaW(static_cast<float>(w)), areaH(static_cast<float>(h)) {
    // A size of zero or less becomes 1, which avoids a division by zero; size 5 on 1920 pixels
    // gives 192 per unit.
    const float size = view.camera.orthographicSize > 0 ? view.camera.orthographicSize : 1.f;
    pixelsPerUnit = areaH / (2.f * size);
    pixelsPerCanvasUnit = view.canvasSize.y > 0 ? areaH / view.canvasSize.y : 1.f;
}

Vec2 ViewTransform::WorldToPixel(Vec2 world) const {
    return {(world.x - camera.x) * pixelsPerUnit + areaW * 0.5f,
            areaH * 0.5f - (world.y - camera.y) * pixelsPerUnit};
}

Vec2 ViewTransform::PixelToWorld(Vec2 pixel) const {
    return {(pixel.x - areaW * 0.5f) / pixelsPerUnit + camera.x,
            (areaH * 0.5f - pixel.y) / pixelsPerUnit + camera.y};
}

Vec2 ViewTransform::CanvasToPixel(Vec2 canvas) const {
    return {canvas.x * pixelsPerCanvasUnit, areaH - canvas.y * pixelsPerCanvasUnit};
}

}  // namespace render

/*
 * Keeps submitted lists in two sets: `shown` indexes the last completed frame and `1 - shown` the
 * one being filled, until EndFrame() swaps them.
 */
#include "host/render/HeadlessRenderer.h"

namespace render {

void HeadlessRenderer::BeginFrame(const FrameView& v) {
    view = v;
    counts[1 - shown] = 0;
}

void HeadlessRenderer::Submit(const DrawList& list) {
    auto& pending = lists[1 - shown];
    std::size_t& n = counts[1 - shown];
    if (n == pending.size()) pending.emplace_back();
    // Copy assignment into an old slot lets its vectors reuse their capacity.
    pending[n++] = list;
}

void HeadlessRenderer::EndFrame() {
    shown = 1 - shown;
    // The set just retired is emptied by its count alone, keeping its lists for reuse.
    counts[1 - shown] = 0;
    lastView = view;
    lastTransform = ViewTransform(view, area.w, area.h);
    ++frames;
}

const DrawList& HeadlessRenderer::LastFrame() const {
    return counts[shown] > 0 ? lists[shown][0] : empty;
}

bool HeadlessRenderer::Capture(Image& out) {
    if (area.w <= 0 || area.h <= 0) return false;
    out.Resize(area.w, area.h);
    const std::uint32_t c = lastView.clearColor.Rgba8();
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        out.rgba[i] = static_cast<std::uint8_t>(c >> 24);
        out.rgba[i + 1] = static_cast<std::uint8_t>(c >> 16);
        out.rgba[i + 2] = static_cast<std::uint8_t>(c >> 8);
        // The capture is opaque whatever the clear colour's alpha.
        out.rgba[i + 3] = 0xff;
    }
    return true;
}

}  // namespace render

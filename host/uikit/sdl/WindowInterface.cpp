#include "host/uikit/sdl/WindowInterface.h"

#include <utility>

#include "host/render/SceneDrawer.h"
#include "host/text/sdl/SdlTextRenderer.h"
#include "host/uikit/UiDrawList.h"

namespace uikit {

WindowInterface::WindowInterface(engine::Engine& engine, render::SceneDrawer& drawer,
                                 text::SdlTextRenderer& fonts) {
    // The drawer outlives nothing it was given, and this object outlives the drawer's frames.
    drawer.AddOverlay([this, &engine](render::DrawList& list, const render::FrameView&) {
        AppendInterface(engine, list, items);
    });
    // At one pixel per unit the renderer's answer comes back in the label's own units.
    previousMeasurer = SetTextMeasurer([&fonts](const TextQuery& q) {
        render::LabelItem label;
        label.text.assign(q.text);
        label.fontSize = q.fontSize;
        label.wrap = q.wrapWidth > 0.f;
        label.box = {q.wrapWidth, 0.f};
        const render::Vec2 size = fonts.Measure(label, 1.f);
        return engine::Vec2{size.x, size.y};
    });
}

WindowInterface::~WindowInterface() {
    SetTextMeasurer(std::move(previousMeasurer));
}

}  // namespace uikit

/*
 * Has each live, enabled source view add its sprites a second time, then restyles just those new
 * ones in the list.
 */
#include "host/render/EchoView.h"

#include "host/engine/SceneObject.h"

namespace render {

void EchoView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (alpha <= 0) return;
    for (const auto& handle : sources) {
        const SpriteView* view = handle.Get();
        if (!view || !view->isActiveAndEnabled()) continue;
        const std::size_t first = list.Sprites().size();
        view->AppendTo(list, context);
        for (std::size_t i = first; i < list.Sprites().size(); ++i) {
            SpriteItem& item = list.SpriteAt(i);
            // Fades multiply: a sprite at 0.5 echoed at 0.4 ends at 0.2.
            item.alpha *= alpha;
            item.layering.layer = sortingLayer;
            item.layering.order += sortingOrder;
        }
    }
}

}  // namespace render

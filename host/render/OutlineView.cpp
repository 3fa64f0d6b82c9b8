#include "host/render/OutlineView.h"

#include <iterator>

#include "host/engine/SceneObject.h"

namespace render {

namespace {

// Eight copies around the picture close the rim for the widths we draw (a few pixels).
constexpr float kDiagonal = 0.70710678f;
constexpr Vec2 kAround[] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                            {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};

}  // namespace

void OutlineView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (width <= 0 || color.a <= 0) return;
    for (const auto& handle : sources) {
        const SpriteView* view = handle.Get();
        if (!view || !view->isActiveAndEnabled()) continue;
        const std::size_t first = list.Sprites().size();
        view->AppendTo(list, context);
        if (list.Sprites().size() == first) continue;
        // The item just added becomes the first copy; the picture itself is drawn by its own
        // view, in front of the rim.
        SpriteItem silhouette = list.Sprites()[first];
        silhouette.tint = color.WithAlpha(color.a * silhouette.tint.a);
        silhouette.layering.order -= 1;
        const Vec2 centre = silhouette.position;
        for (std::size_t i = 0; i < std::size(kAround); ++i) {
            SpriteItem& copy = i == 0 ? list.SpriteAt(first) : list.AddSprite();
            copy = silhouette;
            copy.position = centre + kAround[i] * width;
        }
    }
}

}  // namespace render

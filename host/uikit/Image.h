#pragma once

#include <string>
#include <string_view>

#include "host/uikit/Graphic.h"

namespace uikit {

// A sprite (a name the sprite library knows, as for world sprites) stretched over the element's
// rectangle, or a plain rectangle of colour when the name is empty. A filled image shows only
// `fillAmount` of itself, cut along `fillMethod`.
class Image : public engine::ComponentOf<Image, Graphic> {
  public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    std::string sprite;
    Fill fillMethod = Fill::None;
    float fillAmount = 1.f;  // 0..1: from the left, from the bottom, or clockwise from the top
    bool preserveAspect = false;

    Image() : ComponentOf<Image, Graphic>(Kind::Image) {}
    explicit Image(std::string_view spriteName) : Image() { sprite = spriteName; }
    void SetSprite(std::string_view spriteName) { sprite = spriteName; }
    void SetFillAmount(float amount);
};

}  // namespace uikit

#include "host/uikit/Label.h"

#include "host/uikit/RectTransform.h"
#include "host/uikit/TextMeasure.h"

namespace uikit {

engine::Vec2 Label::Measure(float wrapWidth) const {
    Cache& c = cache_[wrapWidth > 0.f ? 1 : 0];
    const unsigned generation = TextMeasurerGeneration();
    if (c.size == fontSize && c.wrap == wrapWidth && c.generation == generation && c.text == text &&
        c.font == font)
        return c.result;
    c.result = MeasureText({text, font, fontSize, wrapWidth});
    c.text = text;
    c.font = font;
    c.size = fontSize;
    c.wrap = wrapWidth;
    c.generation = generation;
    return c.result;
}

float Label::PreferredWidth() const {
    return Measure(0.f).x;
}

float Label::PreferredHeight() const {
    float width = 0.f;
    if (wrap) {
        if (const auto* rt = object().GetComponent<RectTransform>()) width = rt->size().x;
        if (width <= 0.f) width = 0.f;
    }
    return Measure(width).y;
}

}  // namespace uikit

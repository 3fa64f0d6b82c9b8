#include "host/uikit/Label.h"

#include <algorithm>

#include "host/uikit/RectTransform.h"
#include "host/uikit/TextMeasure.h"

namespace uikit {
namespace {

// Keeps a copy of what was measured, with room to spare: a label whose text grows a character
// at a time (a counter, a timer) finds room for it when measured again in the middle of play.
void KeepLabelText(std::string& kept, const std::string& text) {
    if (kept.capacity() < text.size()) kept.reserve(std::max<std::size_t>(32, text.size() * 2));
    kept = text;
}

}  // namespace

engine::Vec2 Label::Measure(float wrapWidth) const {
    Cache& c = cache_[wrapWidth > 0.f ? 1 : 0];
    const unsigned generation = TextMeasurerGeneration();
    if (c.size == fontSize && c.wrap == wrapWidth && c.generation == generation && c.text == text &&
        c.font == font)
        return c.result;
    c.result = MeasureText({text, font, fontSize, wrapWidth});
    KeepLabelText(c.text, text);
    c.font = font;
    c.size = fontSize;
    c.wrap = wrapWidth;
    c.generation = generation;
    return c.result;
}

float Label::PreferredWidth() const {
    return Measure(0.f).x;
}

float Label::FittedFontSize() const {
    if (minFontSize <= 0.f || wrap || minFontSize >= fontSize) return fontSize;
    const auto* rt = object().GetComponent<RectTransform>();
    return FittedFontSizeIn(rt ? rt->size().x : 0.f);
}

float Label::FittedFontSizeIn(float room) const {
    if (minFontSize <= 0.f || wrap || minFontSize >= fontSize) return fontSize;
    if (room <= 0.f || PreferredWidth() <= room) return fontSize;
    const unsigned generation = TextMeasurerGeneration();
    if (fit_.text != text || fit_.size != fontSize || fit_.min != minFontSize ||
        fit_.room != room || fit_.generation != generation) {
        fit_.result = ShrinkToFit(fontSize, minFontSize, room, [this](float size) {
            return MeasureText({text, font, size, 0.f}).x;
        });
        KeepLabelText(fit_.text, text);
        fit_.size = fontSize;
        fit_.min = minFontSize;
        fit_.room = room;
        fit_.generation = generation;
    }
    return fit_.result;
}

float Label::ShrinkToFit(float fontSize, float minSize, float room,
                         const std::function<float(float size)>& widthAt) {
    float size = fontSize;
    for (int step = 0; step < 4 && size > minSize; ++step) {
        const float width = widthAt(size);
        if (width <= room) break;
        // A hair under the ratio: hinting makes widths a little uneven.
        size = std::max(minSize, size * room / width * 0.98f);
    }
    return size;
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

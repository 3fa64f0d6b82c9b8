/*
 * Measures a label's text and works out the size it is drawn at. The fitting calls come down to
 * FittedFontSizeOwn, which searches with FitLarger when the text scale is above 1 and with
 * ShrinkToFit otherwise; FittedFontSizeIn then applies the `largest` cap. Answers are remembered
 * in mutable members, so even const calls write to the label, and a new measurer generation makes
 * them stale.
 */
#include "host/uikit/Label.h"

#include <algorithm>
#include <cmath>

#include "host/uikit/RectTransform.h"
#include "host/uikit/TextMeasure.h"

namespace uikit {

// An empty text has length 0, which differs from the SIZE_MAX of an unused entry, so it too is
// measured the first time.
Label::Said Label::SaidOf(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const char ch : s) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return {h, s.size()};
}

bool Label::Wraps() const {
    return wrap || (wrapLarger && TextScale() > 1.f);
}

float Label::ScaledFontSize() const {
    return fontSize * TextScale();
}

float Label::ScaledMinFontSize() const {
    return minFontSize * TextScale();
}

engine::Vec2 Label::Measure(float wrapWidth) const {
    // Unwrapped and wrapped answers have a slot each, so asking for width and then height does not
    // evict one with the other.
    Cache& c = cache_[wrapWidth > 0.f ? 1 : 0];
    const unsigned generation = TextMeasurerGeneration();
    const float fontSize = ScaledFontSize();
    const Said saidText = SaidOf(text), saidFont = SaidOf(font);
    if (c.size == fontSize && c.wrap == wrapWidth && c.generation == generation &&
        c.text == saidText && c.font == saidFont)
        return c.result;
    c.result = MeasureText({text, font, fontSize, wrapWidth});
    c.text = saidText;
    c.font = saidFont;
    c.size = fontSize;
    c.wrap = wrapWidth;
    c.generation = generation;
    return c.result;
}

float Label::PreferredWidth() const {
    return Measure(0.f).x;
}

float Label::FittedFontSize() const {
    const auto* rt = object().GetComponent<RectTransform>();
    return rt ? FittedFontSizeIn(rt->size().x, rt->size().y) : ScaledFontSize();
}

float Label::OwnFittedFontSize() const {
    const auto* rt = object().GetComponent<RectTransform>();
    return rt ? FittedFontSizeOwn(rt->size().x, rt->size().y) : ScaledFontSize();
}

// The cap acts only above scale 1: with `fontSize` 40, scale 1.5 and `largest` 50, a text that
// fits at 60 is drawn at 50.
float Label::FittedFontSizeIn(float room, float height) const {
    const float fitted = FittedFontSizeOwn(room, height);
    if (largest <= 0.f || TextScale() <= 1.f || fitted <= largest) return fitted;
    // Never under its normal size for a neighbour that has less room.
    return std::max(largest, fontSize);
}

float Label::FittedFontSizeOwn(float room, float height) const {
    const float scale = TextScale();
    const float fontSize = ScaledFontSize();
    const bool larger = scale > 1.f && room > 0.f;
    // Above scale 1 the floor is not scaled: sizes 40 and 30 at scale 1.5 search from 60 down to
    // 30, not 45. With no usable minimum the floor is 40.
    const float minFontSize =
        larger ? (this->minFontSize > 0.f && this->minFontSize < this->fontSize ? this->minFontSize
                                                                                : this->fontSize)
               : ScaledMinFontSize();
    // Without enlargement, only an unwrapped text with a lower minimum and too little width goes
    // on to the search; the rest keep the scaled size.
    if (!larger) {
        if (minFontSize <= 0.f || wrap || minFontSize >= fontSize) return fontSize;
        if (room <= 0.f || PreferredWidth() <= room) return fontSize;
    }
    const unsigned generation = TextMeasurerGeneration();
    const Said saidText = SaidOf(text);
    if (fit_.text != saidText || fit_.size != fontSize || fit_.min != minFontSize ||
        fit_.room != room || fit_.height != height || fit_.generation != generation) {
        if (larger) {
            const bool wraps = Wraps();
            const float wrapAt = wraps ? room : 0.f;
            fit_.result = FitLarger(fontSize, minFontSize, {room, height}, wraps, [&](float size) {
                return MeasureText({text, font, size, wrapAt});
            });
        } else {
            fit_.result = ShrinkToFit(fontSize, minFontSize, room, [this](float size) {
                return MeasureText({text, font, size, 0.f}).x;
            });
        }
        fit_.text = saidText;
        fit_.size = fontSize;
        fit_.min = minFontSize;
        fit_.room = room;
        fit_.height = height;
        fit_.generation = generation;
    }
    return fit_.result;
}

// A box side of 0 or less sets no limit. The last size tried is returned unmeasured when the floor
// or the eighth step ends the search, so it may still be too big.
float Label::FitLarger(float scaled, float floor, engine::Vec2 box, bool wrapped,
                       const std::function<engine::Vec2(float size)>& sizeAt) {
    float size = scaled;
    for (int step = 0; step < 8 && size > floor; ++step) {
        const engine::Vec2 need = sizeAt(size);
        // Takes off the gap under the last line, 12 units at size 60.
        const float inked = need.y - 0.2f * size;
        const float wide = box.x > 0.f ? need.x / box.x : 0.f;
        const float tall = box.y > 0.f ? inked / box.y : 0.f;
        if (wide <= 1.f && tall <= 1.f) break;
        // A wrapped text's height grows with the square of its size (more lines, each taller);
        // a width, or one line's height, with the size.
        const float over = std::max(wide, wrapped ? std::sqrt(tall) : tall);
        // The inner max makes each step cut about 4% at least, unless the floor stops it: 60 goes
        // to 57.6 even when the text is barely over.
        size = std::max(floor, size * 0.98f / std::max(over, 1.f / 0.98f));
    }
    return size;
}

// Scales by the measured ratio: size 40, width 250 and room 200 give 40 * 200 / 250 * 0.98 =
// 31.36, which is then measured in turn.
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

// Measured at the scaled size, not the fitted one. A wrapping label with no RectTransform or no
// width yet is measured unwrapped.
float Label::PreferredHeight() const {
    float width = 0.f;
    if (Wraps()) {
        if (const auto* rt = object().GetComponent<RectTransform>()) width = rt->size().x;
        if (width <= 0.f) width = 0.f;
    }
    return Measure(width).y;
}

}  // namespace uikit

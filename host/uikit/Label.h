#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/engine/Math.h"
#include "host/uikit/Graphic.h"

namespace uikit {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// Text in the element's rectangle. Sizes are canvas units; `wrap` breaks lines at the
// rectangle's width.
class Label : public engine::ComponentOf<Label, Graphic> {
  public:
    std::string text;
    std::string font;  // "" is the default font
    float fontSize = 40.f;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;
    // Wraps only while the text is larger than normal: one line at 100 % as ever, and a
    // second line where its box grows for it.
    bool wrapLarger = false;
    bool Wraps() const;
    // Above 0, a one-line text too wide for its rectangle is drawn smaller to fit, down to this
    // size (a longer word in another language, say).
    float minFontSize = 0.f;
    // Above 0 and above the normal text size: drawn no larger than this (nor under `fontSize`
    // for it), so side-by-side texts grow alike.
    float largest = 0.f;

    Label() : ComponentOf<Label, Graphic>(Kind::Label) { blocksTouches = false; }
    explicit Label(std::string_view initial) : Label() { text = initial; }

    void SetText(std::string_view value) {
        if (text != value) text = value;
    }

    // The size the text wants: the width of its longest line unwrapped, and the height of its
    // lines when wrapped at the rectangle's width (or unwrapped when `wrap` is off).
    float PreferredWidth() const;
    float PreferredHeight() const;
    engine::Vec2 PreferredSize() const { return {PreferredWidth(), PreferredHeight()}; }
    // `fontSize` and `minFontSize` at the player's text size.
    float ScaledFontSize() const;
    float ScaledMinFontSize() const;
    // The size the text is drawn at: the scaled size, or less when it shrinks to fit.
    float FittedFontSize() const;
    // The same for a label `room` wide and `height` tall (what its RectTransform's size gives;
    // 0 without one).
    float FittedFontSizeIn(float room, float height = 0.f) const;
    // The size it would be drawn at without `largest`, in its own rectangle.
    float OwnFittedFontSize() const;
    // Above the normal text size, a text gives back what its box has no room for, never going
    // below what it may be at the normal size (`minFontSize`, or `fontSize` without one): the
    // largest size from `scaled` down to that floor at which `sizeAt(size)` (a wrapped text's
    // lines, a line's width) fits `room` x `height`, the last line's gap left out.
    static float FitLarger(float scaled, float floor, engine::Vec2 box, bool wrapped,
                           const std::function<engine::Vec2(float size)>& sizeAt);
    // The largest size from `fontSize` down to `minSize` at which `widthAt(size)` fits `room`,
    // found in a few steps (widths are nearly proportional to the size).
    static float ShrinkToFit(float fontSize, float minSize, float room,
                             const std::function<float(float size)>& widthAt);

  private:
    float FittedFontSizeOwn(float room, float height) const;
    engine::Vec2 Measure(float wrapWidth) const;
    // What a text and font were, told apart without keeping a copy: a copy would be made in
    // the middle of play the first time a long line (a banner, a notice) is shown.
    struct Said {
        std::uint64_t hash = 0;
        std::size_t length = SIZE_MAX;  // nothing yet
        bool operator==(const Said&) const = default;
    };
    static Said SaidOf(std::string_view s);
    // The last answers, unwrapped and wrapped, since layout components ask every frame.
    struct Cache {
        Said text;
        Said font;
        float size = -1.f;
        float wrap = -1.f;
        unsigned generation = 0;
        engine::Vec2 result;
    };
    mutable Cache cache_[2];
    struct Fit {
        Said text;
        float size = -1.f;
        float min = -1.f;
        float room = -1.f;
        float height = -1.f;
        unsigned generation = 0;
        float result = 0.f;
    };
    mutable Fit fit_;
};

}  // namespace uikit

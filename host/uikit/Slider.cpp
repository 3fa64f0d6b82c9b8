/*
 * Keeps a value inside a range and shows it by moving the anchors of a fill and a handle. The
 * setters and the finger all end in Set(), which rounds, clamps, redraws and then notifies. A
 * finger position becomes a fraction of the bar first, so dragging and SetNormalizedValue() share
 * one path.
 */
#include "host/uikit/Slider.h"

#include <algorithm>
#include <cmath>

#include "host/uikit/Image.h"
#include "host/uikit/UiTree.h"

namespace uikit {

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (max_ <= min_) return 0.f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::Set(float v, bool notify) {
    if (wholeNumbers) v = std::round(v);
    // Clamping comes after rounding, so the bounds win over whole numbers.
    v = std::clamp(v, min_, std::max(min_, max_));
    const bool changed = v != value_;
    value_ = v;
    // Redrawn even when the value is unchanged, since a moved bound changes its place on the bar.
    UpdateVisuals();
    if (changed && notify && onValueChanged) onValueChanged(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // The bound just set wins and pushes the other: raising the minimum of 0..1 to 3 gives 3..3
    // and a value of 3.
    if (max_ < min_) max_ = min_;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    Set(value_, true);
}

void Slider::SetNormalizedValue(float t) {
    Set(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f), true);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // The covered part as fractions of the bar: a value at 0.3 spans 0 to 0.3, or 0.7 to 1 when
    // reversed.
    const float from = reversed ? 1.f - t : 0.f;
    const float to = reversed ? 1.f : t;
    if (RectTransform* fill = fillRect.Get()) {
        // A picture (a bar with round ends) is cut at the value, not squeezed: squeezed, a
        // short fill turns into a block. A plain colour is simply shortened.
        Image* picture = fill->object().GetComponent<Image>();
        const bool cut = picture != nullptr && !picture->sprite.empty() && !reversed;
        if (cut) {
            // The rectangle keeps the full bar, and the fill amount set below does the cutting.
            fill->anchorMin = {0.f, 0.f};
            fill->anchorMax = {1.f, 1.f};
        } else {
            fill->anchorMin = horizontal ? engine::Vec2{from, 0.f} : engine::Vec2{0.f, from};
            fill->anchorMax = horizontal ? engine::Vec2{to, 1.f} : engine::Vec2{1.f, to};
        }
        fill->sizeDelta = {0.f, 0.f};
        fill->anchoredPosition = {0.f, 0.f};
        if (cut) {
            picture->fillMethod = horizontal ? Image::Fill::Horizontal : Image::Fill::Vertical;
            picture->SetFillAmount(t);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1.f - t : t;
        handle->anchorMin = horizontal ? engine::Vec2{at, 0.f} : engine::Vec2{0.f, at};
        // Both anchors meet at the value along the bar and span it across; only the offset along
        // the bar is reset, so one set across it survives.
        handle->anchorMax = horizontal ? engine::Vec2{at, 1.f} : engine::Vec2{1.f, at};
        (horizontal ? handle->anchoredPosition.x : handle->anchoredPosition.y) = 0.f;
    }
}

void Slider::Handles(engine::HandleVisitor& map) {
    map(fillRect);
    map(handleRect);
}

void Slider::FollowFinger(engine::Vec2 screenPx) {
    tree::Frame f;
    if (!tree::Resolve(object(), f)) return;
    // Going back to layout space lets the finger be followed on a scaled or rotated bar.
    engine::Vec2 local = f.toScreen.Inverse().Apply(screenPx);
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float t = horizontal ? (local.x - f.rect.min.x) / std::max(f.rect.size.x, 1e-3f)
                         : (local.y - f.rect.min.y) / std::max(f.rect.size.y, 1e-3f);
    // On a right-to-left bar of 0..10, a finger a quarter from the left gives 0.75, so 7.5.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::PressBegan(engine::Vec2 screenPx) {
    FollowFinger(screenPx);
}

void Slider::PressMoved(engine::Vec2 screenPx, bool) {
    // The finger may leave the bar: the fraction is clamped, so the value stays at the nearer end.
    FollowFinger(screenPx);
}

}  // namespace uikit

#pragma once

#include <functional>

#include "host/engine/Handle.h"
#include "host/uikit/Control.h"
#include "host/uikit/RectTransform.h"

namespace uikit {

// A bar showing a value between a minimum and a maximum: `fillRect` is stretched over the part
// the value covers and `handleRect` sits at its end. Display only unless made interactable, when
// a finger drags the value.
class Slider : public engine::ComponentOf<Slider, Control> {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    engine::Handle<RectTransform> fillRect;
    engine::Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    std::function<void(float value)> onValueChanged;

    Slider() { interactable = false; }

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // 0..1 along the bar; 0 when the range is empty.
    float normalizedValue() const;

    // The value is kept within [min, max]; moving a bound moves the value with it.
    void SetValue(float value);
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetNormalizedValue(float t);

    // Places the fill and the handle (the layout pass calls it too).
    void UpdateVisuals();
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void PressBegan(engine::Vec2 screenPx) override;
    void PressMoved(engine::Vec2 screenPx, bool inside) override;
    bool keepsDrags() const override { return true; }

  private:
    void Set(float value, bool notify);
    void FollowFinger(engine::Vec2 screenPx);

    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 1.f;
};

}  // namespace uikit

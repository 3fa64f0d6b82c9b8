/*
 * Turns finger drags into a scroll offset in canvas units and brings it to rest on a page. Page i
 * rests at i * Step(), with inactive children left out of the numbering. A drag moves the offset
 * directly, letting go only picks a page, and Frame() then closes the gap while no finger holds
 * the list. PlacePages() writes the offset into the rectangles.
 */
#include "host/uikit/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "host/engine/Engine.h"
#include "host/uikit/UiTree.h"

namespace uikit {

RectTransform* ScrollSnap::Content() const {
    if (RectTransform* c = content.Get()) return c;
    if (object().childCount() == 0) return nullptr;
    return object().child(0).GetComponent<RectTransform>();
}

int ScrollSnap::pageCount() const {
    const RectTransform* c = Content();
    if (!c) return 0;
    int n = 0;
    const engine::SceneObject& o = c->object();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i).activeSelf()) ++n;
    return n;
}

float ScrollSnap::ViewportWidth() const {
    tree::Frame f;
    if (tree::Resolve(object(), f)) return f.rect.size.x;
    if (const auto* rt = object().GetComponent<RectTransform>()) return rt->sizeDelta.x;
    return 0.f;
}

float ScrollSnap::Step() const {
    float w = pageWidth > 0.f ? pageWidth : ViewportWidth();
    // The floor keeps the division by the step in DragEnded() finite, even when a negative spacing
    // cancels the width.
    return std::max(w + spacing, 1e-3f);
}

int ScrollSnap::Clamp(int page) const {
    // With no pages the upper bound is still 0, so the result is page 0 and the clamp range stays
    // valid.
    return std::clamp(page, 0, std::max(0, pageCount() - 1));
}

bool ScrollSnap::settled() const {
    return !dragging_ && scroll_ == static_cast<float>(current_) * Step();
}

void ScrollSnap::SetCurrent(int page, bool notify) {
    if (page == current_) return;
    // Stored before the callback runs, so a listener that reads currentPage() gets the new page.
    current_ = page;
    if (notify && onPageChanged) onPageChanged(current_);
}

void ScrollSnap::GoToPage(int page, bool animate) {
    interacted_ = true;
    SetCurrent(Clamp(page), true);
    if (!animate) scroll_ = static_cast<float>(current_) * Step();
    PlacePages();
}

void ScrollSnap::SetStartingPage(int page) {
    startingPage = page;
    if (interacted_) return;
    current_ = Clamp(page);
    scroll_ = static_cast<float>(current_) * Step();
    PlacePages();
}

void ScrollSnap::PlacePages() {
    // Pages beside the one shown stay out of sight.
    if (auto* own = object().GetComponent<RectTransform>()) own->clipChildren = true;
    RectTransform* c = Content();
    if (!c) return;
    const float vw = ViewportWidth();
    const float pw = pageWidth > 0.f ? pageWidth : vw;
    const float step = Step();
    c->anchorMin = {0.f, 0.f};
    c->anchorMax = {1.f, 1.f};
    c->sizeDelta = {0.f, 0.f};
    c->anchoredPosition = {-scroll_, 0.f};
    const engine::SceneObject& o = c->object();
    int index = 0;
    for (size_t i = 0; i < o.childCount(); ++i) {
        engine::SceneObject& page = o.child(i);
        if (!page.activeSelf()) continue;
        if (auto* rt = page.GetComponent<RectTransform>()) {
            rt->anchorMin.x = rt->anchorMax.x = 0.f;
            rt->pivot.x = 0.5f;
            rt->sizeDelta.x = pw;
            // With a viewport of 300, pages of 200 and a spacing of 20, page 1 is centred at 150 +
            // 220 = 370; a scroll of 220 brings it back to 150, the middle.
            rt->anchoredPosition.x = vw * 0.5f + static_cast<float>(index) * step;
        }
        ++index;
    }
}

void ScrollSnap::Handles(engine::HandleVisitor& map) {
    map(content);
}

void ScrollSnap::FirstFrame() {
    if (!interacted_) SetStartingPage(startingPage);
}

void ScrollSnap::Frame() {
    // Pages may have been removed or switched off since the last frame.
    if (current_ != Clamp(current_)) SetCurrent(Clamp(current_), true);
    if (!dragging_ && !held_) {
        const float goal = static_cast<float>(current_) * Step();
        const float dt = std::min(engine().time().realDelta(), engine().time().maxFrameDelta);
        // The exponential makes settling independent of the frame rate: at sharpness 12, a frame
        // of 1/60 s covers about 18% of the gap.
        scroll_ += (goal - scroll_) * (1.f - std::exp(-snapSharpness * dt));
        // Easing alone would only approach the goal; landing on it exactly lets settled() compare
        // for equality.
        if (std::abs(goal - scroll_) < 0.5f) scroll_ = goal;
    }
    PlacePages();
}

void ScrollSnap::DragBegan() {
    interacted_ = true;
    dragging_ = true;
    velocity_ = 0.f;
}

void ScrollSnap::DragMoved(float dx, float seconds) {
    const float last = static_cast<float>(std::max(0, pageCount() - 1)) * Step();
    const bool outside = scroll_ - dx < 0.f || scroll_ - dx > last;
    // Past either end the finger pulls less: from scroll 0, a move of 100 to the right gives -35
    // at a resistance of 0.35.
    scroll_ -= outside ? dx * edgeResistance : dx;
    if (seconds > 0.f) velocity_ = 0.6f * (dx / seconds) + 0.4f * velocity_;
    PlacePages();
}

void ScrollSnap::DragEnded() {
    dragging_ = false;
    held_ = false;
    const float at = scroll_ / Step();
    int page = static_cast<int>(std::lround(at));
    // A leftward flick has negative velocity and goes forward: at 1.2 pages it picks 2, where
    // rounding would pick 1.
    if (velocity_ < -flickSpeed)
        page = static_cast<int>(std::floor(at)) + 1;
    else if (velocity_ > flickSpeed)
        page = static_cast<int>(std::ceil(at)) - 1;
    SetCurrent(Clamp(page), true);
}

}  // namespace uikit

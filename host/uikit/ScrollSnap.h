#pragma once

#include <functional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/RectTransform.h"

namespace uikit {

namespace detail {
struct PressAccess;
}

// A horizontal list of pages that the finger drags and that settles on one page when let go:
// the nearest one, or the next one in the direction of a quick flick. The component sits on
// the viewport (which clips its children); the pages are the active children of `content`,
// placed side by side by the list itself. Runs in real time, so it works while paused.
class ScrollSnap : public engine::ComponentOf<ScrollSnap> {
  public:
    engine::Handle<RectTransform> content;  // null: the viewport's first child
    int startingPage = 0;
    float pageWidth = 0.f;  // canvas units; 0: the viewport's width
    float spacing = 0.f;
    float snapSharpness = 12.f;  // how fast it settles (1/s)
    float flickSpeed = 600.f;    // finger speed (canvas units/s) that turns a page
    float edgeResistance = 0.35f;
    std::function<void(int page)> onPageChanged;

    int pageCount() const;
    // The page shown, or being settled on.
    int currentPage() const { return current_; }
    // 0 shows page 0; one page further is one page width plus the spacing.
    float scrollPosition() const { return scroll_; }
    bool dragging() const { return dragging_; }
    // Resting exactly on the current page.
    bool settled() const;

    void GoToPage(int page, bool animate = true);
    void NextPage() { GoToPage(current_ + 1); }
    void PreviousPage() { GoToPage(current_ - 1); }
    // Where the list opens; takes effect at once unless the player has already moved it.
    void SetStartingPage(int page);

    // Places the content and the pages for the current scroll (the layout pass calls it).
    void PlacePages();
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    friend struct detail::PressAccess;
    void TouchDown() { held_ = true; }
    void TouchUp() { held_ = false; }
    void DragBegan();
    void DragMoved(float fingerDx, float seconds);
    void DragEnded();

    RectTransform* Content() const;
    float ViewportWidth() const;
    float Step() const;
    void SetCurrent(int page, bool notify);
    int Clamp(int page) const;

    float scroll_ = 0.f;
    float velocity_ = 0.f;
    int current_ = 0;
    bool dragging_ = false;
    bool held_ = false;
    bool interacted_ = false;
};

}  // namespace uikit

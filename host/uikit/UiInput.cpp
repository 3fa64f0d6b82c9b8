/*
 * Routes fingers to the controls and page lists under them. Dispatch first lets go of fingers that
 * have vanished, then refreshes the layout and handles each touch by its phase. A finger that
 * lands on the interface is claimed and gets a Binding, which remembers the pressed control, the
 * surrounding list and the starting point until release. Both can be bound at once; Moved decides
 * when a drag takes the finger from the control and gives it to the list. Hit testing walks the
 * tree in the reverse of drawing order, so what is drawn on top is found first.
 */
#include "host/uikit/UiInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Control.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/Graphic.h"
#include "host/uikit/Layout.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/UiTree.h"

namespace uikit {

// The routing's way into the controls' press moments.
struct detail::PressAccess {
    static void Pressed(Control& c, bool v) { c.pressed_ = v; }
    static void Began(Control& c, engine::Vec2 p) { c.PressBegan(p); }
    static void Moved(Control& c, engine::Vec2 p, bool inside) { c.PressMoved(p, inside); }
    static void Ended(Control& c, engine::Vec2 p, bool inside) { c.PressEnded(p, inside); }
    static void Cancelled(Control& c) { c.PressCancelled(); }
    static bool KeepsDrags(const Control& c) { return c.keepsDrags(); }
    static void TouchDown(ScrollSnap& s) { s.TouchDown(); }
    static void TouchUp(ScrollSnap& s) { s.TouchUp(); }
    static void DragBegan(ScrollSnap& s) { s.DragBegan(); }
    static void DragMoved(ScrollSnap& s, float dx, float dt) { s.DragMoved(dx, dt); }
    static void DragEnded(ScrollSnap& s) { s.DragEnded(); }
};

namespace {

using Access = detail::PressAccess;

// Higher than the limit used for drawing: an element faded to an alpha of 0.005 is still drawn but
// no longer takes touches.
constexpr float kTouchInvisible = 0.01f;

bool TakesTouches(const engine::SceneObject& o) {
    ElementParts scratch;
    const ElementParts& parts = PartsOf(o, scratch);
    // Whether the control is interactable does not matter here: one that is not still stops the
    // touch from reaching what lies behind it.
    if (parts.control && parts.control->isActiveAndEnabled()) return true;
    if (parts.scroll && parts.scroll->isActiveAndEnabled()) return true;
    for (size_t i = 0; i < parts.graphicCount; ++i)
        if (parts.graphics[i]->blocksTouches && parts.graphics[i]->isActiveAndEnabled())
            return true;
    return false;
}

// Depth first, last drawn first.
engine::SceneObject* HitIn(engine::SceneObject& o, const tree::Frames& parent, bool isCanvas,
                           engine::Vec2 p) {
    if (!o.activeInHierarchy()) return nullptr;
    const tree::Frames& frames = isCanvas ? parent : tree::FramesOf(o, parent);
    const tree::Frame& own = frames.own;
    if (own.alpha <= kTouchInvisible) return nullptr;
    const tree::Frame& forChildren = frames.forChildren;
    // Children are drawn over their parent, so they are asked first, the last sibling before the
    // others. A point outside the clip set for the children rules out the whole branch below.
    if (!forChildren.clipped || forChildren.clip.Contains(p)) {
        for (size_t i = o.childCount(); i-- > 0;)
            if (engine::SceneObject* hit = HitIn(o.child(i), frames, false, p)) return hit;
    }
    // The canvas object itself is not a target. The clip tested here is the one inherited from
    // above, not the one this object sets for its children.
    if (isCanvas || (own.clipped && !own.clip.Contains(p))) return nullptr;
    if (!TakesTouches(o)) return nullptr;
    // Shrunk to nothing (an animation scaled it away): no area, no touches.
    const engine::Affine& m = own.toScreen;
    // A determinant near zero means the transform cannot be inverted for the test below.
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-6f) return nullptr;
    // Testing in the element's own space makes a rotated box match its true shape instead of its
    // bounding box.
    engine::Vec2 local = m.Inverse().Apply(p);
    return own.rect.Contains(local) ? &o : nullptr;
}

// Disabled controls are passed over, but one that is merely not interactable ends the search.
// Touching it therefore does not press a button further up the tree.
Control* NearestControl(engine::SceneObject* o) {
    ElementParts scratch;
    for (; o; o = o->parent()) {
        Control* c = PartsOf(*o, scratch).control;
        if (c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

ScrollSnap* NearestList(engine::SceneObject* o) {
    ElementParts scratch;
    for (; o; o = o->parent()) {
        ScrollSnap* s = PartsOf(*o, scratch).scroll;
        if (s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

float CanvasScaleOf(const engine::SceneObject& o) {
    const Canvas* c = tree::RootCanvasOf(o);
    return c ? c->scaleFactor() : 1.f;
}

// What one finger is doing to the interface.
struct Binding {
    // The bindings of all engines share one list and touch ids may repeat between them, so a
    // finger is identified by engine and id together.
    const engine::Engine* engine;
    int touch;
    engine::Handle<Control> press;
    engine::Handle<ScrollSnap> list;
    engine::Vec2 start;
    bool dragging = false;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

// The result points into the shared vector and is invalid after an insertion or removal.
Binding* Find(const engine::Engine& e, int touch) {
    for (Binding& b : Bindings())
        if (b.engine == &e && b.touch == touch) return &b;
    return nullptr;
}

// A hit on a child counts as being over the control, while an element covering it at that point
// does not.
bool Over(engine::Engine& e, const Control& c, engine::Vec2 p) {
    return NearestControl(UiInput::HitTest(e, p)) == &c;
}

void Began(engine::Engine& e, const engine::Touch& t) {
    auto& all = Bindings();
    // Keeps at most one binding per engine and finger, which Find relies on when it returns the
    // first match.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const Binding& b) { return b.engine == &e && b.touch == t.id; }),
              all.end());
    engine::SceneObject* hit = UiInput::HitTest(e, t.position);
    if (!hit) return;
    // Claimed even if neither a control nor a list is found, so a plain graphic that blocks
    // touches still makes TouchOnUi true.
    e.input().Claim(t.id);
    Binding b{&e, t.id, {}, {}, t.position, false};
    Control* c = NearestControl(hit);
    if (c && c->interactable) {
        b.press = c;
        Access::Pressed(*c, true);
        Access::Began(*c, t.position);
    }
    if (ScrollSnap* s = NearestList(hit)) {
        b.list = s;
        Access::TouchDown(*s);
    }
    all.push_back(b);
}

void Moved(Binding& b, engine::Engine& e, const engine::Touch& t) {
    Control* c = b.press.Get();
    ScrollSnap* s = b.list.Get();
    // A control that keeps its drags, such as an interactable slider, holds the finger even inside
    // a list. A display-only slider is never bound as the press, so the list can be dragged from
    // it.
    if (!b.dragging && s && !(c && Access::KeepsDrags(*c))) {
        // The limit is in canvas units and the finger moves in pixels; at a canvas scale of 2 it
        // takes twice as many pixels to start a drag.
        const float threshold = UiInput::kDragThreshold * CanvasScaleOf(s->object());
        if ((t.position - b.start).Length() > threshold) {
            b.dragging = true;
            if (c) {
                // The list takes over: the control is cancelled and unbound, so the later release
                // cannot end in a click on it.
                Access::Pressed(*c, false);
                Access::Cancelled(*c);
                b.press.Reset();
                c = nullptr;
            }
            Access::DragBegan(*s);
            // The whole way from the press, so the page does not lag behind the finger.
            tree::Frame f;
            tree::Resolve(s->object(), f);
            Access::DragMoved(*s, f.toScreen.Inverse().ApplyVector(t.position - b.start).x,
                              e.time().realDelta());
            // The full distance already includes this frame's movement; going on would add it a
            // second time.
            return;
        }
    }
    if (b.dragging && s) {
        tree::Frame f;
        tree::Resolve(s->object(), f);
        Access::DragMoved(*s, f.toScreen.Inverse().ApplyVector(t.deltaPosition).x,
                          e.time().realDelta());
    } else if (c) {
        // Tested afresh on each move, so the pressed look goes away when the finger slides off and
        // comes back when it returns.
        const bool inside = Over(e, *c, t.position);
        Access::Pressed(*c, inside);
        Access::Moved(*c, t.position, inside);
    }
}

void Release(Binding& b, engine::Engine& e, engine::Vec2 p, bool cancelled) {
    // Handles are looked up again here, and either may be empty: not everything touched has a
    // control or a list, and a drag unbinds the control.
    if (ScrollSnap* s = b.list.Get()) {
        if (b.dragging)
            Access::DragEnded(*s);
        else
            Access::TouchUp(*s);
    }
    if (Control* c = b.press.Get()) {
        // A cancelled touch skips the hit test, so its position is not used.
        const bool inside = !cancelled && Over(e, *c, p);
        Access::Pressed(*c, false);
        if (cancelled)
            Access::Cancelled(*c);
        else
            Access::Ended(*c, p, inside);
    }
}

}  // namespace

engine::SceneObject* UiInput::HitTest(engine::Engine& e, engine::Vec2 p) {
    static thread_local std::vector<Canvas*> canvases;
    tree::RootCanvases(e, canvases);
    // The canvases come lowest sort order first, so going backwards asks the topmost one first.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas& c = *canvases[i];
        if (engine::SceneObject* hit = HitIn(c.object(), tree::CanvasFrames(c), true, p))
            return hit;
    }
    return nullptr;
}

bool UiInput::TouchOnUi(const engine::Engine& e, int touchId) {
    return e.input().Claimed(touchId);
}

void UiInput::Dispatch(engine::Engine& e) {
    const auto& touches = e.input().touches();
    auto& all = Bindings();
    // Fingers the engine no longer reports (their end was never seen): let go without a click.
    for (size_t i = 0; i < all.size();) {
        Binding& b = all[i];
        const bool gone =
            b.engine == &e && std::none_of(touches.begin(), touches.end(),
                                           [&](const engine::Touch& t) { return t.id == b.touch; });
        if (!gone) {
            ++i;
            continue;
        }
        // Copied and removed before the callbacks run, so they do not see a binding that is
        // already over. After the erase `b` would refer to the next entry, and `i` stays put
        // because that entry has moved into this slot.
        Binding done = b;
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        Release(done, e, done.start, true);
    }
    if (touches.empty()) return;
    // Hits are tested against placed rectangles, so the layout must be current before the first
    // touch is handled. Without touches the pass is skipped.
    Layout::RunAll(e);
    for (const engine::Touch& t : touches) {
        // Handled before the lookup, because this phase creates the binding the other phases need.
        if (t.phase == engine::TouchPhase::Began) {
            Began(e, t);
            continue;
        }
        Binding* b = Find(e, t.id);
        // A finger that landed outside the interface has no binding and is ignored until it is
        // lifted, even if it slides over a control.
        if (!b) continue;
        switch (t.phase) {
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                Moved(*b, e, t);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled: {
                // The copy is needed because the erase invalidates `b`.
                Binding done = *b;
                all.erase(all.begin() + (b - all.data()));
                Release(done, e, t.position, t.phase == engine::TouchPhase::Cancelled);
                break;
            }
            case engine::TouchPhase::Began:
                break;
        }
    }
}

}  // namespace uikit

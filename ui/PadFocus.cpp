#include "ui/PadFocus.h"

#include <algorithm>
#include <cmath>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/RectTransform.h"
#include "ui/PopupBack.h"
#include "ui/WidgetManager.h"

namespace ui {

namespace {

uikit::Rect PadFocusRect(const uikit::Button& b) {
    const auto* rt = b.object().GetComponent<uikit::RectTransform>();
    return rt ? rt->screenRect() : uikit::Rect{};
}

}  // namespace

engine::SceneObject* PadFocus::FindScope() {
    using Look = PopupBack::Look;
    Look outcome = Look::Further;
    engine::SceneObject* card = PopupBack::FindOnTop(
        engine(), canvases_,
        [](const engine::SceneObject& o) {
            // The house ad's card answers the pad itself (B closes it once it may be closed);
            // A must never press its art, which is the ad's click.
            if (o.name == "HouseAd") return Look::Blocked;
            return o.name == "Card" ? Look::Here : Look::Further;
        },
        &outcome);
    // A dialog, the story or a lesson takes A as its tap: nothing under it is steered.
    if (outcome != Look::Further) return card;
    // Nothing open: on the main menu the play button is what a tap is for.
    const WidgetManager* widgets = engine().Find<WidgetManager>();
    if (widgets && widgets->PlayButton.alive() && widgets->PlayButton->activeInHierarchy() &&
        widgets->MainMenu.alive() && widgets->MainMenu->activeInHierarchy())
        return widgets->PlayButton.Get();
    return nullptr;
}

engine::SceneObject* PadFocus::CachedScope() {
    // The search walks every canvas; popups open and close by switching objects on and off.
    const uint64_t revision = engine().hierarchyRevision();
    if (!scopeSearched_ || revision != foundAtRevision_) {
        foundScope_ = FindScope();
        foundAtRevision_ = revision;
        scopeSearched_ = true;
    }
    return foundScope_.Get();
}

void PadFocus::CollectButtons(engine::SceneObject& root) {
    if (!root.activeSelf()) return;
    if (auto* b = root.GetComponent<uikit::Button>(); b && b->interactable) {
        const uikit::Rect screen{{0.f, 0.f},
                                 {static_cast<float>(engine().screenWidth()),
                                  static_cast<float>(engine().screenHeight())}};
        // A button scrolled out of view is not steered to.
        const uikit::Rect seen = PadFocusRect(*b).Intersect(screen);
        if (seen.size.x > 1.f && seen.size.y > 1.f) buttons_.push_back(b);
    }
    for (size_t i = 0; i < root.childCount(); ++i) CollectButtons(root.child(i));
}

uikit::Button* PadFocus::Largest() const {
    uikit::Button* best = nullptr;
    float bestArea = -1.f;
    for (uikit::Button* b : buttons_) {
        if (b->object().name == "Close" && buttons_.size() > 1) continue;
        const uikit::Rect r = PadFocusRect(*b);
        const float area = r.size.x * r.size.y;
        if (area > bestArea + 1.f) {
            best = b;
            bestArea = area;
        }
    }
    return best;
}

void PadFocus::Move(engine::Vec2 way) {
    uikit::Button* from = focused_.Get();
    if (from == nullptr) return;
    const engine::Vec2 at = PadFocusRect(*from).centre();
    uikit::Button* best = nullptr;
    float bestScore = 0.f;
    for (uikit::Button* b : buttons_) {
        if (b == from) continue;
        const engine::Vec2 d = PadFocusRect(*b).centre() - at;
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1.f) continue;
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // Straight ahead wins over nearer but off to the side.
        const float score = along + 2.f * across;
        if (best == nullptr || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) focused_ = best;
}

void PadFocus::PlaceRing() {
    engine::SceneObject* r = ring.Get();
    if (r == nullptr) return;
    const uikit::Button* b = focused_.Get();
    const bool shown = b != nullptr && engine().input().Steering();
    if (r->activeSelf() != shown) r->SetActive(shown);
    if (!shown) return;
    auto* rt = r->GetComponent<uikit::RectTransform>();
    const engine::SceneObject* parent = r->parent();
    const auto* prt = parent ? parent->GetComponent<uikit::RectTransform>() : nullptr;
    const uikit::Canvas* canvas = nullptr;
    for (const engine::SceneObject* o = r; o && !canvas; o = o->parent())
        canvas = o->GetComponent<uikit::Canvas>();
    if (rt == nullptr || canvas == nullptr) return;
    const float scale = std::max(0.01f, canvas->scaleFactor());
    const uikit::Rect target = PadFocusRect(*b);
    // On a root canvas the parent is the whole screen.
    const uikit::Rect within = prt ? prt->screenRect() : uikit::Rect{};
    constexpr float kMargin = 14.f;  // canvas units around the button
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->pivot = {0.f, 0.f};
    rt->anchoredPosition = (target.min - within.min) / scale - engine::Vec2{kMargin, kMargin};
    rt->sizeDelta = target.size / scale + engine::Vec2{2.f * kMargin, 2.f * kMargin};
}

bool PadFocus::OnMenu(const engine::SceneObject* scope) const {
    const WidgetManager* widgets = engine().Find<WidgetManager>();
    return widgets != nullptr && scope == widgets->PlayButton.Get();
}

bool PadFocus::AnyAction(const engine::Input& input) {
    for (int a = 0; a < static_cast<int>(engine::Action::Count); ++a)
        if (input.ActionDown(static_cast<engine::Action>(a))) return true;
    return false;
}

void PadFocus::Created() {
    // Made with the scene, so the first frames of a run do not grow them.
    buttons_.reserve(64);
    canvases_.reserve(16);
}

void PadFocus::Frame() {
    engine::Input& input = engine().input();
    const double now = engine().time().realTime();
    if (AnyAction(input)) lastAction_ = now;
    // Nobody steers with a pad or the keys: a player of the touch screen or the mouse pays
    // nothing for the ring.
    const bool tracking = input.Steering() || now - lastAction_ < kTrackingSeconds;
    if (!tracking) {
        scope_ = nullptr;
        focused_ = nullptr;
        wasTracking_ = false;
        PlaceRing();
        return;
    }
    engine::SceneObject* scope = CachedScope();
    if (scope != scope_.Get()) {
        scope_ = scope;
        focused_ = nullptr;
        // A popup that came up while the player was pressing waits before A counts; one that
        // was already there when they took up the pad does not.
        scopeSince_ = wasTracking_ ? now : -1e9;
    }
    wasTracking_ = true;
    buttons_.clear();
    if (scope) CollectButtons(*scope);
    // On the main menu the ring goes on from the play button to the menu's own buttons.
    if (const WidgetManager* widgets = engine().Find<WidgetManager>();
        scope && widgets && scope == widgets->PlayButton.Get() && widgets->MainMenu.alive())
        CollectButtons(*widgets->MainMenu.Get());
    if (uikit::Button* f = focused_.Get();
        f == nullptr || std::find(buttons_.begin(), buttons_.end(), f) == buttons_.end())
        focused_ = Largest();
    if (scope != nullptr && focused_.Get() != nullptr) {
        const std::pair<engine::Action, engine::Vec2> ways[] = {
            {engine::Action::Up, {0.f, 1.f}},
            {engine::Action::Down, {0.f, -1.f}},
            {engine::Action::Left, {-1.f, 0.f}},
            {engine::Action::Right, {1.f, 0.f}}};
        // A popup opened with the mouse shows its ring at the first key: that arrow only shows
        // where the ring is, it does not move it yet.
        const bool ringShown = input.Steering();
        bool steered = input.ActionDown(engine::Action::Confirm);
        for (const auto& [action, way] : ways)
            if (input.ActionDown(action)) {
                if (ringShown) Move(way);
                steered = true;
            }
        // Keys that hop in a run show no ring; used on a popup, they steer it.
        if (steered) input.SteeringWithKeys();
        const bool settled = engine().time().realTime() - scopeSince_ >= settleSeconds;
        if (input.ActionDown(engine::Action::Confirm) && settled) focused_->Click();
    }
    // A popup's keys are its own: the run under it never hops on them. On the main menu the
    // ring only borrows them.
    if (scope != nullptr && !OnMenu(scope)) input.TakeMovesThisFrame();
    PlaceRing();
}

}  // namespace ui

#include "ui/PopupStack.h"

#include <algorithm>

#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "ui/WidgetManager.h"

namespace ui {

namespace {

engine::SceneObject* ActiveChild(const engine::SceneObject& o, std::string_view name) {
    engine::SceneObject* c = o.FindChild(name);
    return c != nullptr && c->activeSelf() ? c : nullptr;
}

}  // namespace

void PopupStack::Created() {
    cards_.reserve(16);
    canvases_.reserve(16);
    veils_.reserve(16);
    faded_.reserve(16);
}

void PopupStack::Frame() {
    Refresh();
}

void PopupStack::Destroyed() {
    for (auto& h : faded_)
        if (engine::SceneObject* o = h.Get()) Fade(*o, true);
    faded_.clear();
}

// The popups of one canvas from the top down: a panel with a card of its own, or the shared
// frame with the cards of the popups open in it.
void PopupStack::Collect(engine::SceneObject& canvas) {
    const WidgetManager* widgets = engine().Find<WidgetManager>();
    const engine::SceneObject* wrapper = widgets ? widgets->PopupWrapper.Get() : nullptr;
    for (size_t i = canvas.childCount(); i-- > 0;) {
        engine::SceneObject& panel = canvas.child(i);
        if (!panel.activeSelf()) continue;
        engine::SceneObject* veil = ActiveChild(panel, "Veil");
        if (&panel == wrapper) {
            for (size_t j = panel.childCount(); j-- > 0;) {
                engine::SceneObject& inner = panel.child(j);
                if (!inner.activeSelf()) continue;
                if (engine::SceneObject* card = ActiveChild(inner, "Card")) {
                    cards_.push_back(card);
                    veils_.push_back(veil);
                }
            }
        } else if (engine::SceneObject* card = ActiveChild(panel, "Card")) {
            cards_.push_back(card);
            veils_.push_back(veil);
        }
    }
}

void PopupStack::Fade(engine::SceneObject& o, bool seen) {
    anim::Appearance& look = anim::Appearance::Ensure(o);
    look.alpha = seen ? 1.f : 0.f;
}

void PopupStack::Refresh() {
    cards_.clear();
    veils_.clear();
    // Every canvas from the one drawn last down: a notice over the end-of-run card counts as
    // much as a popup over a popup.
    canvases_.clear();
    engine().FindAll(canvases_);
    std::erase_if(canvases_, [](const uikit::Canvas* c) {
        return !c->isRootCanvas() || !c->object().activeInHierarchy();
    });
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder < canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    for (uikit::Canvas* canvas : canvases_) Collect(canvas->object());
    // Under the top card: every other card, and every veil but the top one's.
    const engine::SceneObject* topVeil = veils_.empty() ? nullptr : veils_.front();
    auto under = [&](const engine::SceneObject* o) {
        if (o == nullptr || o == topVeil) return false;
        return std::find(cards_.begin() + 1, cards_.end(), o) != cards_.end() ||
               std::find(veils_.begin() + 1, veils_.end(), o) != veils_.end();
    };
    // Given back: what is no longer under another card (or no longer there).
    std::erase_if(faded_, [&](const engine::Handle<engine::SceneObject>& h) {
        engine::SceneObject* o = h.Get();
        if (o == nullptr) return true;
        if (cards_.size() > 1 && under(o)) return false;
        Fade(*o, true);
        return true;
    });
    if (cards_.size() < 2) return;
    auto fade = [&](engine::SceneObject* o) {
        if (o == nullptr || !under(o)) return;
        const bool already =
            std::any_of(faded_.begin(), faded_.end(), [o](const auto& h) { return h.Get() == o; });
        if (already) return;
        Fade(*o, false);
        faded_.push_back(o->handle());
    };
    for (size_t i = 1; i < cards_.size(); ++i) {
        fade(cards_[i]);
        fade(veils_[i]);
    }
}

}  // namespace ui

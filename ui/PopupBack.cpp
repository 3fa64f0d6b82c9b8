#include "ui/PopupBack.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "run/LevelManager.h"
#include "ui/PauseMenu.h"
#include "ui/WidgetManager.h"

namespace ui {

namespace {

// Panels that go away by their own taps, not by a close button: Escape leaves them be.
constexpr std::array<std::string_view, 3> kClosedByTheirOwnTaps = {"Dialog", "Tutorial", "Intro"};

enum class BackSearch { NotHere, Found, Blocked };

// The last drawn is on top, so children are searched from the last one back.
BackSearch FindTopClose(const engine::SceneObject& o, uikit::Button*& found) {
    for (size_t i = o.childCount(); i-- > 0;) {
        const engine::SceneObject& c = o.child(i);
        if (!c.activeSelf()) continue;
        if (PopupBack::HoldsTheTaps(c)) return BackSearch::Blocked;
        if (c.name == "Close")
            if (auto* button = c.GetComponent<uikit::Button>(); button && button->interactable) {
                found = button;
                return BackSearch::Found;
            }
        if (const BackSearch inner = FindTopClose(c, found); inner != BackSearch::NotHere)
            return inner;
    }
    return BackSearch::NotHere;
}

}  // namespace

namespace {

// Something of it is drawn: the tutorial's frame stays up between its lessons, empty.
bool ShowsSomething(const engine::SceneObject& o) {
    if (o.GetComponent<uikit::Image>() || o.GetComponent<uikit::Label>()) return true;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i).activeSelf() && ShowsSomething(o.child(i))) return true;
    return false;
}

}  // namespace

bool PopupBack::HoldsTheTaps(const engine::SceneObject& panel) {
    return std::find(kClosedByTheirOwnTaps.begin(), kClosedByTheirOwnTaps.end(), panel.name) !=
               kClosedByTheirOwnTaps.end() &&
           ShowsSomething(panel);
}

uikit::Button* PopupBack::TopClose() const {
    std::vector<uikit::Canvas*> canvases;
    engine().FindAll(canvases);
    std::erase_if(canvases, [](const uikit::Canvas* c) { return !c->isRootCanvas(); });
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const uikit::Canvas* a, const uikit::Canvas* b) { return a->sortOrder > b->sortOrder; });
    for (const uikit::Canvas* canvas : canvases) {
        uikit::Button* found = nullptr;
        switch (FindTopClose(canvas->object(), found)) {
            case BackSearch::Found:
                return found;
            case BackSearch::Blocked:
                return nullptr;
            case BackSearch::NotHere:
                break;
        }
    }
    return nullptr;
}

bool PopupBack::CloseTop() {
    uikit::Button* close = TopClose();
    if (close == nullptr) return false;
    close->Click();
    return true;
}

void PopupBack::Frame() {
    const engine::Input& input = engine().input();
    PauseMenu* pause = nullptr;
    if (input.PadRemovedThisFrame() || input.ActionDown(engine::Action::Pause))
        pause = engine().Find<PauseMenu>();
    // The player may be reaching for the cable: the run waits for them.
    if (input.PadRemovedThisFrame() && pause)
        pause->PauseInPlay();
    else if (input.ActionDown(engine::Action::Pause) && pause)
        pause->Back();
    if (!input.ActionDown(engine::Action::Back)) return;
    if (CloseTop()) return;
    if (PauseMenu* p = engine().Find<PauseMenu>()) p->Back();
}

}  // namespace ui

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

using Look = PopupBack::Look;

// The last drawn is on top, so children are searched from the last one back.
Look PopupSearchDown(const engine::SceneObject& o, const PopupBack::Matcher& match,
                     const engine::SceneObject*& found) {
    for (size_t i = o.childCount(); i-- > 0;) {
        const engine::SceneObject& c = o.child(i);
        if (!c.activeSelf()) continue;
        if (PopupBack::HoldsTheTaps(c)) return Look::Blocked;
        if (const Look here = match(c); here != Look::Further) {
            if (here == Look::Here) found = &c;
            return here;
        }
        if (const Look inner = PopupSearchDown(c, match, found); inner != Look::Further)
            return inner;
    }
    return Look::Further;
}

}  // namespace

namespace {

// Something of it is drawn: the tutorial's frame stays up between its lessons, empty.
bool PopupShowsSomething(const engine::SceneObject& o) {
    if (o.GetComponent<uikit::Image>() || o.GetComponent<uikit::Label>()) return true;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (o.child(i).activeSelf() && PopupShowsSomething(o.child(i))) return true;
    return false;
}

}  // namespace

bool PopupBack::HoldsTheTaps(const engine::SceneObject& panel) {
    return std::find(kClosedByTheirOwnTaps.begin(), kClosedByTheirOwnTaps.end(), panel.name) !=
               kClosedByTheirOwnTaps.end() &&
           PopupShowsSomething(panel);
}

engine::SceneObject* PopupBack::FindOnTop(engine::Engine& e, std::vector<uikit::Canvas*>& canvases,
                                          const Matcher& match, Look* outcome) {
    Look ignored;
    Look& result = outcome ? *outcome : ignored;
    result = Look::Further;
    canvases.clear();
    e.FindAll(canvases);
    std::erase_if(canvases, [](const uikit::Canvas* c) {
        return !c->isRootCanvas() || !c->object().activeInHierarchy();
    });
    // Top first; canvases of one order keep theirs. Sorted in place: a handful, every frame.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder < canvases[j]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    for (const uikit::Canvas* canvas : canvases) {
        const engine::SceneObject* found = nullptr;
        result = PopupSearchDown(canvas->object(), match, found);
        switch (result) {
            case Look::Here:
                return const_cast<engine::SceneObject*>(found);
            case Look::Blocked:
                return nullptr;
            case Look::Further:
                break;
        }
    }
    return nullptr;
}

uikit::Button* PopupBack::TopClose() const {
    std::vector<uikit::Canvas*> canvases;
    engine::SceneObject* close = FindOnTop(engine(), canvases, [](const engine::SceneObject& o) {
        const auto* button = o.name == "Close" ? o.GetComponent<uikit::Button>() : nullptr;
        return button && button->interactable ? Look::Here : Look::Further;
    });
    return close ? close->GetComponent<uikit::Button>() : nullptr;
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
    // The player may be reaching for the cable, or has looked away: the run waits for them.
    if ((input.PadRemovedThisFrame() || input.SentAwayThisFrame()) && pause == nullptr)
        pause = engine().Find<PauseMenu>();
    if ((input.PadRemovedThisFrame() || input.SentAwayThisFrame()) && pause)
        pause->PauseInPlay();
    else if (input.ActionDown(engine::Action::Pause) && pause)
        pause->Back();
    if (!input.ActionDown(engine::Action::Back)) return;
    if (CloseTop()) return;
    if (PauseMenu* p = engine().Find<PauseMenu>()) {
        p->Back();
        return;
    }
    // On the main menu with nothing open over it, Escape asks whether to leave the game.
    WidgetManager* widgets = engine().Find<WidgetManager>();
    if (widgets == nullptr || !widgets->QuitGame.alive() || !widgets->MainMenu.alive() ||
        !widgets->MainMenu->activeInHierarchy() || widgets->QuitGame->activeInHierarchy())
        return;
    std::vector<uikit::Canvas*> canvases;
    Look outcome = Look::Further;
    // A dialog, the story or a card without a close button keeps Escape for itself.
    FindOnTop(
        engine(), canvases,
        [](const engine::SceneObject& o) {
            return o.name == "Card" ? Look::Blocked : Look::Further;
        },
        &outcome);
    if (outcome == Look::Further) widgets->SetQuitGame(true);
}

}  // namespace ui

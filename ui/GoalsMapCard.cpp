/*
 * Dresses one goal card as done, current or ahead by comparing its index with the current goal.
 * Show does this both on enabling and on the first frame, so a reopened card catches up with
 * progress; the first frame also lets one card choose the list's starting page.
 */
#include "ui/GoalsMapCard.h"

#include "host/engine/Engine.h"
#include "host/uikit/Image.h"
#include "progress/MainManager.h"

namespace ui {

namespace {

constexpr engine::Color kGoalsMapSilhouette{0.3f, 0.22f, 0.16f, 1.f};
// A later friend's aura glows, but softly.
constexpr float kGoalsMapAheadAura = 0.4f;

// Colours the object and its whole subtree, since a figure may be built of several images.
void TintGoalsMapFigure(engine::SceneObject& o, engine::Color color) {
    if (auto* image = o.GetComponent<uikit::Image>()) image->color = color;
    for (size_t i = 0; i < o.childCount(); ++i) TintGoalsMapFigure(o.child(i), color);
}

}  // namespace

void GoalsMapCard::Enabled() {
    Show();
}

void GoalsMapCard::FirstFrame() {
    Show();
    const progress::MainManager* state = mainManager.Get();
    uikit::ScrollSnap* pages = list.Get();
    if (state == nullptr || pages == nullptr) return;
    // The list opens on the goal being worked on; once the chain is done, on its last friend.
    const bool lastCard = page == pages->pageCount() - 1;
    // With goals 0 to 4 all done, `currentGoal` is 5 and matches no card, so the card on the last
    // page sets the start.
    if (index == state->currentGoal || (index < state->currentGoal && lastCard))
        pages->SetStartingPage(page);
}

void GoalsMapCard::Show() {
    // Looked up here because enabling may come before the first frame, and again if the manager
    // has gone.
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    const progress::MainManager* state = mainManager.Get();
    if (state == nullptr) return;
    const bool done = index < state->currentGoal;
    const bool ahead = index > state->currentGoal;
    if (engine::SceneObject* o = freed.Get()) o->SetActive(done);
    if (engine::SceneObject* o = lock.Get()) o->SetActive(ahead);
    for (engine::SceneObject* o : {marker.Get(), cage.Get()})
        if (o != nullptr) o->SetActive(!done && !ahead);
    if (engine::SceneObject* o = figure.Get())
        TintGoalsMapFigure(*o, ahead ? kGoalsMapSilhouette : engine::Color{});
    // Only the alpha changes. It follows the tint, which would overwrite it if the aura sits
    // inside the figure.
    if (uikit::Image* glow = aura.Get()) glow->color.a = ahead ? kGoalsMapAheadAura : 1.f;
}

}  // namespace ui

#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Image.h"
#include "host/uikit/ScrollSnap.h"

namespace progress {
class MainManager;
}

namespace ui {

// Shows on one card of the goals map where the chain stands: a freed friend gets its tick, the
// goal being worked on its marker and its cage (and the list opens on it), a later one waits as a
// silhouette behind a padlock.
class GoalsMapCard : public engine::ComponentOf<GoalsMapCard> {
  public:
    int index = 0;  // the goal's place in the chain
    int page = 0;   // the card's page in `list`
    engine::Handle<uikit::ScrollSnap> list;
    engine::Handle<engine::SceneObject> freed;
    engine::Handle<engine::SceneObject> lock;
    engine::Handle<engine::SceneObject> marker;
    engine::Handle<engine::SceneObject> cage;
    engine::Handle<engine::SceneObject> figure;
    engine::Handle<uikit::Image> aura;

    // After the list's own first frame, which sets its starting page.
    int ExecutionOrder() const override { return 10; }

    void Handles(engine::HandleVisitor& map) override {
        map(list);
        map(freed);
        map(lock);
        map(marker);
        map(cage);
        map(figure);
        map(aura);
    }

  protected:
    void Enabled() override;
    void FirstFrame() override;

  private:
    void Show();

    engine::Handle<progress::MainManager> mainManager;
};

}  // namespace ui

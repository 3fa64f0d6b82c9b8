#pragma once

#include <cstdint>
#include <string_view>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/engine/Sequence.h"
#include "ui/WidgetManager.h"

namespace core {
class PoolManager;
}
namespace shop {
class CollectedManager;
}

namespace progress {

class GoalManager;
class MainManager;

// The diamond a freed animal leaves behind. Reached by the character, it pauses the run for the
// reward popup and the next goal's card, each until a tap (or W), then goes back to the pool.
// It credits nothing: the rescue has paid already.
class AnimalDiamond : public engine::ComponentOf<AnimalDiamond>, public core::IPooledObject {
  public:
    engine::Handle<engine::SceneObject> diamondsStats;  // declared; unused
    engine::Handle<engine::SceneObject> goalBar;        // declared; unused
    // The gem itself, hidden once it is taken while the popups run on its object (content).
    engine::Handle<engine::SceneObject> picture;
    // What the reward popup shows: the freed animal's goal's diamonds.
    std::int32_t diamondsReward = 0;

    // Its hold on time while its popups show.
    static constexpr std::string_view kHold = "animal diamond";

    void OnObjectSpawn() override;
    // A touch has just begun, or W went down, this frame.
    bool WaitForInput() const;
    bool isCollected() const { return collected_; }

    void Handles(engine::HandleVisitor& map) override {
        map(diamondsStats);
        map(goalBar);
        map(picture);
    }

  protected:
    void FirstFrame() override;
    void ContactBegins(engine::SceneObject& other) override;
    // Back in the pool before its popups ended: time is not its to keep.
    void Disabled() override;

  private:
    engine::Sequence Popups();
    // Its popup is still showing: a wait also ends when the popup was closed another way.
    bool PanelUp(ui::WidgetManager::Panel ui::WidgetManager::*panel) const;

    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<MainManager> mainManager;
    engine::Handle<shop::CollectedManager> collectedManager;
    engine::Handle<GoalManager> goalManager;
    bool collected_ = false;
    bool holding_ = false;
};

}  // namespace progress

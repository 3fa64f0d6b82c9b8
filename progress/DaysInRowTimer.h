/*
 * Puts the seconds left that the quest manager holds on a label as text. The manager is looked up
 * once, at the first frame, and its value read every frame after.
 */
#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {

class QuestManager;

// The time left for the day's quests, "HH:MM:SS".
class DaysInRowTimer : public engine::ComponentOf<DaysInRowTimer> {
  public:
    engine::Handle<uikit::Label> TMPtimer;

    void Handles(engine::HandleVisitor& map) override { map(TMPtimer); }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    engine::Handle<QuestManager> questManager;
};

}  // namespace progress

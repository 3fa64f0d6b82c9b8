#pragma once

#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "progress/QuestDetails.h"

namespace progress {
class MainManager;
class QuestManager;
}  // namespace progress

namespace shop {

class CollectedManager;

// One row of the quest list (and of the end-of-run screen): set on the row template, then the
// template is copied, so each copy shows its own quest.
class QuestMenuItem : public engine::ComponentOf<QuestMenuItem> {
  public:
    static constexpr const char* kCoinSprite = "star";

    // The catalogue entry; none for a quest the catalogue no longer holds (then the quest's
    // own fields stand in for it).
    std::optional<progress::QuestDetails> questDetails;
    progress::Quest questProgress;

    engine::Handle<uikit::Label> TMPreward;
    engine::Handle<uikit::Label> TMPprogress;
    engine::Handle<uikit::Slider> slider;
    engine::Handle<uikit::Image> icon;
    engine::Handle<engine::SceneObject> getRewardButton;
    engine::Handle<engine::SceneObject> success;
    engine::Handle<engine::SceneObject> reward;
    engine::Handle<text::LocalizationBinding> localizedDescription;

    // The collect button.
    void GetReward();

    void Handles(engine::HandleVisitor& map) override {
        map(TMPreward);
        map(TMPprogress);
        map(slider);
        map(icon);
        map(getRewardButton);
        map(success);
        map(reward);
        map(localizedDescription);
    }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    progress::QuestDetails Shown() const;

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<progress::QuestManager> questManager;
    engine::Handle<CollectedManager> collectedManager;
};

}  // namespace shop

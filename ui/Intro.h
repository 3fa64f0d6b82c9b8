#pragma once

#include <memory>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/Label.h"
#include "ui/DialogPack.h"

namespace run {
class LevelManager;
}

namespace ui {

class WidgetManager;

// The story told on the main menu: the Princess and the Witch speak the lines of a pack in
// turn, each line staying until a tap or the key W; one more tap and the Princess leaves, the
// forest zooms in and the game scene opens.
class Intro : public engine::ComponentOf<Intro> {
  public:
    static constexpr float kStartSeconds = 0.6f;
    static constexpr float kSwapSeconds = 0.5f;
    static constexpr float kLeaveSeconds = 1.2f;
    static constexpr float kZoomSeconds = 1.f;

    engine::Handle<anim::Animator> backgroundAnimator;  // "zoom"
    engine::Handle<anim::Animator> princessAnimator;    // "active", "close"
    engine::Handle<uikit::Label> princessText;
    engine::Handle<anim::Animator> witchAnimator;  // "active", "close"
    engine::Handle<uikit::Label> witchText;
    std::shared_ptr<const DialogPack> dialogPack;

    // Tells the story; the intro screen comes up with it.
    void StartIntroFlow();
    engine::Sequence IntroFlow();
    // In this frame a touch began or the key W went down.
    bool WaitForInput() const;

    // The story is being told (from its start until the game scene is asked for).
    bool telling() const { return telling_; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;

  private:
    engine::Sequence SetCharacterActive(engine::Handle<anim::Animator> toActivate,
                                        engine::Handle<anim::Animator> toDeactivate,
                                        engine::Handle<uikit::Label> label, const DialogItem& item);
    engine::Sequence NextInput();

    engine::Handle<run::LevelManager> levelManager;
    engine::Handle<WidgetManager> widgetManager;
    bool telling_ = false;
};

}  // namespace ui

#pragma once

#include <string>
#include <string_view>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace progress {
class MainManager;
}
namespace run {
class LevelManager;
}

namespace ui {

class Intro;
class WidgetManager;

// The main menu's play and shop buttons. Without energy neither starts: the energy shop opens
// instead.
class PlayButton : public engine::ComponentOf<PlayButton> {
  public:
    static constexpr float kShopCoverSeconds = 0.8f;

    engine::Handle<anim::Animator> leavesAnimator;

    void Play(std::string_view levelName);
    void SetShop(bool value);
    // Tells the story (the intro loads the game at its end) and hides the play button.
    void StartIntro();
    // The menu's Play: on the very first start of the game the story comes first, once;
    // otherwise Play(levelName).
    void PlayOrIntro(std::string_view levelName);

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;

  private:
    void LoadLevel(std::string_view levelName);
    bool HasEnergy();
    engine::Sequence ShopTransition(bool value);

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<WidgetManager> widgetManager;
    engine::Handle<run::LevelManager> levelManager;
    engine::Handle<Intro> intro;
};

}  // namespace ui

/*
 * Runs the story as one coroutine: IntroFlow walks the pack's lines, SetCharacterActive brings the
 * speaker forward and writes the text, and NextInput suspends until WaitForInput sees a press. The
 * figures are driven through the Animator flags "active" and "close". After the last line the
 * Princess is dismissed, the background zooms and LevelManager is asked for the game scene. While
 * telling_ is set, StartIntroFlow refuses a second run.
 */
#include "ui/Intro.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "run/LevelManager.h"
#include "ui/WidgetManager.h"

namespace ui {

namespace {

constexpr std::string_view kPrincess = "Princess";
constexpr std::string_view kWitch = "Witch";

}  // namespace

void Intro::FirstFrame() {
    levelManager = engine().Find<run::LevelManager>();
    widgetManager = engine().Find<WidgetManager>();
}

void Intro::StartIntroFlow() {
    if (telling_) return;  // one story at a time: a second would load the game twice
    StartSequence(IntroFlow());
}

bool Intro::WaitForInput() const {
    const engine::Input& input = engine().input();
    for (const engine::Touch& touch : input.touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return input.ActionDown(engine::Action::Up) || input.ActionDown(engine::Action::Confirm);
}

engine::Sequence Intro::NextInput() {
    co_await engine::Until([this] { return WaitForInput(); });
}

engine::Sequence Intro::IntroFlow() {
    telling_ = true;
    // Nothing else shows the story's screen; it stays up until the scene changes under it.
    if (!widgetManager.alive()) widgetManager = engine().Find<WidgetManager>();
    if (WidgetManager* widgets = widgetManager.Get()) widgets->SetIntro(true);
    co_await engine::Wait(kStartSeconds);
    // Held for the whole story: the lines below point into it.
    const std::shared_ptr<const DialogPack> pack = dialogPack;
    if (!pack) engine::LogError("Intro: no dialog pack; the story has no line");
    // Without a pack the loop is skipped but the closing steps still run, so the game scene is
    // asked for after a single input.
    const size_t lines = pack ? pack->dialogs.size() : 0;
    for (size_t i = 0; i < lines; ++i) {
        const DialogItem& item = pack->dialogs[i];
        if (item.characterName == kPrincess)
            co_await SetCharacterActive(princessAnimator, witchAnimator, princessText, item);
        else if (item.characterName == kWitch)
            co_await SetCharacterActive(witchAnimator, princessAnimator, witchText, item);
        // A line whose speaker is neither name shows nothing new, yet still takes an input.
        co_await NextInput();
        if (item.characterName == kWitch) {
            if (anim::Animator* witch = witchAnimator.Get()) witch->SetBool("close", true);
        }
    }
    // The last line has had its own wait in the loop, so a pack of 3 lines takes 4 inputs in all.
    co_await NextInput();
    if (anim::Animator* princess = princessAnimator.Get()) {
        princess->SetBool("active", false);
        princess->SetBool("close", true);
    }
    co_await engine::Wait(kLeaveSeconds);
    if (anim::Animator* background = backgroundAnimator.Get()) background->SetBool("zoom", true);
    co_await engine::Wait(kZoomSeconds);
    telling_ = false;
    if (!levelManager.alive()) levelManager = engine().Find<run::LevelManager>();
    if (run::LevelManager* loader = levelManager.Get())
        loader->LoadLevelByName("Game");
    else
        engine::LogError("Intro: no scene loader; the story ends on its last picture");
}

engine::Sequence Intro::SetCharacterActive(engine::Handle<anim::Animator> toActivate,
                                           engine::Handle<anim::Animator> toDeactivate,
                                           engine::Handle<uikit::Label> label,
                                           const DialogItem& item) {
    anim::Animator* off = toDeactivate.Get();
    if (off != nullptr && off->object().activeSelf() && off != toActivate.Get())
        off->SetBool("active", false);
    if (uikit::Label* text = label.Get()) ShowLine(*text, item.text);
    anim::Animator* on = toActivate.Get();
    if (on == nullptr) co_return;
    // A figure that was switched off is only switched on, with no pause and no flag set. Otherwise
    // the pause and the flag come only if "active" is false, so a speaker who already holds it
    // just gets new text.
    if (!on->object().activeSelf()) {
        on->object().SetActive(true);
        co_return;
    }
    if (!on->GetBool("active")) {
        co_await engine::Wait(kSwapSeconds);
        // Looked up again because the animator may have gone during the pause.
        if (anim::Animator* again = toActivate.Get()) again->SetBool("active", true);
    }
}

void Intro::Handles(engine::HandleVisitor& map) {
    map(backgroundAnimator);
    map(princessAnimator);
    map(princessText);
    map(witchAnimator);
    map(witchText);
    map(levelManager);
    map(widgetManager);
}

}  // namespace ui

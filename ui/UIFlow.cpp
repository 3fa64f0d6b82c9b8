#include "ui/UIFlow.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "ui/PopupStack.h"

namespace ui {

namespace {
constexpr const char* kAppear = "appear";
constexpr const char* kFadeout = "fadeout";
}  // namespace

void UIFlow::Created() {
    UseRealTime();
}

void UIFlow::Disabled() {
    // Switched off from outside: the engine has stopped the waiting hides with it.
    if (!finishingHides_) pendingHides_.clear();
}

void UIFlow::UseRealTime() {
    // The content may give the animator after creation; every show and hide makes sure.
    if (anim::Animator* a = animator.Get()) a->unscaledTime = true;
}

void UIFlow::SetVisibility(bool value, engine::SceneObject* childUI) {
    UseRealTime();
    if (value) {
        Show(childUI);
        return;
    }
    // A panel that is not on screen has nothing to fade out.
    if (object().activeInHierarchy()) StartSequence(Hide(childUI));
}

void UIFlow::Close() {
    SetVisibility(false);
}

void UIFlow::Show(engine::SceneObject* childUI) {
    if (childUI != nullptr) childUI->SetActive(true);
    if (anim::Animator* a = animator.Get()) a->SetBool(kAppear, true);
    object().SetActive(true);
}

engine::Sequence UIFlow::Hide(engine::Handle<engine::SceneObject> childUI) {
    anim::Animator* a = animator.Get();
    if (a == nullptr) {
        engine::LogError("UIFlow: panel " + object().name + " has no animator");
        co_return;
    }
    a->SetBool(kAppear, false);
    pendingHides_.push_back(childUI);
    while (animator.alive() && !animator->IsInState(kFadeout)) co_await engine::NextFrame();
    if (anim::Animator* still = animator.Get()) {
        // From the beginning next time it is shown.
        still->Restart();
        still->Advance(0.f);
    }
    FinishHides();
}

void UIFlow::FinishHides() {
    // Switching the panel off stops every sequence of this component, so the first hide to see
    // "fadeout" switches off the children of all the hides waiting with it.
    finishingHides_ = true;
    object().SetActive(false);
    for (const auto& child : pendingHides_)
        if (engine::SceneObject* c = child.Get()) c->SetActive(false);
    pendingHides_.clear();
    finishingHides_ = false;
    // The popup under this one shows again in this frame's drawing.
    if (PopupStack* stack = engine().Find<PopupStack>()) stack->Refresh();
}

}  // namespace ui

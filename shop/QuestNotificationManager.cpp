/*
 * Turns each completion event that carries a quest into a short-lived copy of the notice template.
 * The listener is added on the first frame and taken off on destruction; in between, the handler
 * records the quest, copies the template and starts a sequence that destroys the copy.
 */
#include "shop/QuestNotificationManager.h"

#include "core/EventManager.h"
#include "host/engine/Engine.h"

namespace shop {

void QuestNotificationManager::FirstFrame() {
    core::EventManager::AddListener(this, &QuestNotificationManager::OnQuestCompleteEvent);
    subscribed_ = true;
}

void QuestNotificationManager::Destroyed() {
    if (subscribed_)
        core::EventManager::RemoveListener(this, &QuestNotificationManager::OnQuestCompleteEvent);
}

void QuestNotificationManager::OnQuestCompleteEvent(core::QuestCompletedEvent& evt) {
    // A freed animal publishes the same event with no quest: it is no quest passed.
    if (!evt.quest) return;
    // Recorded before the handles are checked, so the quest is listed even when no notice can be
    // shown.
    quests.push_back(*evt.quest);
    engine::SceneObject* notice = questItem.Get();
    engine::SceneObject* parent = questItemParent.Get();
    if (!notice || !parent) return;
    engine::SceneObject& copy = engine().Copy(*notice, parent);
    copy.SetActive(true);
    StartSequence(RemoveLater(copy.handle()));
}

engine::Sequence QuestNotificationManager::RemoveLater(engine::Handle<engine::SceneObject> notice) {
    // The notice may be gone once the wait ends, so its handle is resolved only afterwards.
    co_await engine::Wait(lifetime);
    if (engine::SceneObject* o = notice.Get()) engine().Destroy(*o);
}

}  // namespace shop

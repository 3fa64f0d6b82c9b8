/*
 * Steps a dialog box through a named pack of lines while time is held. ShowDialog opens the box on
 * the pack's first line, Frame turns key presses and touches into NextDialog calls, and after the
 * last line HideDialog runs as a sequence that closes the box. The shared state is currentDialog:
 * while it is non-null a line is showing and input is taken, and currentPack keeps the pack it
 * points into alive.
 */
#include "ui/DialogManager.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "ui/WidgetManager.h"

namespace ui {

void DialogManager::Created() {
    widgetManager = engine().Find<WidgetManager>();
}

void DialogManager::FirstFrame() {
    IndexPacks();
}

// Null packs are passed over, and try_emplace leaves an existing entry alone, so running this a
// second time does not replace what is already mapped.
void DialogManager::IndexPacks() {
    indexed = true;
    for (const auto& pack : dialogPacks)
        if (pack) mappedDialogs.try_emplace(pack->name, pack);
}

void DialogManager::ShowDialog(std::string_view name) {
    // A caller may ask in the very frame the scene starts, before the first frame step.
    if (!indexed) IndexPacks();
    const auto found = mappedDialogs.find(std::string(name));
    // Both failures return before time is held, so a wrong name does not pause the game, and a
    // dialog already showing stays as it is.
    if (found == mappedDialogs.end() || found->second->dialogs.empty()) {
        engine::LogError("DialogManager: no dialog \"" + std::string(name) +
                         (found == mappedDialogs.end() ? "\"" : "\" has no line") +
                         "; nothing shown");
        return;
    }
    engine().time().Hold(kHold);
    if (!widgetManager.alive()) widgetManager = engine().Find<WidgetManager>();
    if (WidgetManager* widgets = widgetManager.Get()) widgets->SetDialog(true);
    // Asked again while the last one was still closing: the box opens again and stays.
    if (hiding) {
        // Left running, the old sequence would reach its SetDialog(false) and hide the box that is
        // being opened again.
        StopSequence(hiding);
        hiding = {};
    }
    if (anim::Animator* box = animator.Get()) box->SetBool("Close", false);
    currentPack = found->second;
    currentDialogIndex = 0;
    currentDialog = &currentPack->dialogs[0];
    ChangeUI();
}

void DialogManager::ChangeUI() {
    if (uikit::Image* portrait = character.Get()) portrait->SetSprite(currentDialog->character);
    if (uikit::Label* label = TMP.Get()) ShowLine(*label, currentDialog->text);
    if (uikit::Label* name = TMPname.Get()) {
        const bool named = !currentDialog->characterName.empty();
        // The plate is switched rather than the label, so a line without a speaker hides the name
        // and its backing together.
        if (engine::SceneObject* plate = name->object().parent()) plate->SetActive(named);
        if (named) ShowLine(*name, "speaker_" + currentDialog->characterName);
    }
}

void DialogManager::Frame() {
    if (currentDialog == nullptr) return;
    engine::Input& input = engine().input();
    if (input.ActionDown(engine::Action::Up) || input.ActionDown(engine::Action::Confirm)) {
        // The box takes the key: the one that closes it does not hop the character too.
        input.DropKeysThisFrame();
        NextDialog();
    }
    for (const engine::Touch& touch : input.touches()) {
        if (currentDialog == nullptr) break;  // closed: the rest of the frame's touches are spent
        if (touch.phase == engine::TouchPhase::Began && currentDialog->inputType == InputTypes::Tap)
            NextDialog();
    }
}

// Gives the hold back when the box is destroyed with a line still showing; HideDialog would not
// run then.
void DialogManager::Destroyed() {
    engine().time().Release(kHold);
}

void DialogManager::NextDialog() {
    const auto count = static_cast<int32_t>(currentPack->dialogs.size());
    // With three lines, index 2 meets 2 >= 3 - 1 and closes the box; 0 and 1 step on.
    if (currentDialogIndex >= count - 1) {
        hiding = StartSequence(HideDialog());
        return;
    }
    ++currentDialogIndex;
    currentDialog = &currentPack->dialogs[static_cast<size_t>(currentDialogIndex)];
    ChangeUI();
}

engine::Sequence DialogManager::HideDialog() {
    engine().time().Release(kHold);
    if (anim::Animator* box = animator.Get()) box->SetBool("Close", true);
    currentDialog = nullptr;
    co_await engine::Wait(kCloseSeconds);
    // Reached only if no ShowDialog stopped the sequence during the wait.
    hiding = {};
    if (WidgetManager* widgets = widgetManager.Get()) widgets->SetDialog(false);
}

void DialogManager::Handles(engine::HandleVisitor& map) {
    map(character);
    map(dialogWindow);
    map(TMP);
    map(TMPname);
    map(animator);
    map(widgetManager);
}

}  // namespace ui
